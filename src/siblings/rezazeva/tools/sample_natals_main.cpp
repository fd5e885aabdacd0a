// Writes the sample persons' natal files into the package directory given
// as the only argument; run by the build.
#include <cstdio>
#include <string>

#include "platform/dos_files.h"
#include "siblings/rezazeva/sample_persons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PACKAGE-DIRECTORY\n", argv[0]);
    return 2;
  }
  std::string message;
  if (!orbidex::rezazeva::WriteSampleNatalFiles(orbidex::DosFiles(argv[1]), message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  return 0;
}
