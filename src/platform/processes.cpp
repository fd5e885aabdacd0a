#include "platform/processes.h"

#include <string>

namespace orbidex {

namespace {

// 0 when the file opens for reading, its host path then in hostPath.
int OpensForReading(const DosFiles& files, const std::string& dosName, std::string& hostPath) {
  RawFile file;
  const int error = file.Open(files, dosName);
  if (error != 0) return error;
  file.Close();
  return files.Resolve(dosName, hostPath);
}

}  // namespace

int FindProgramFile(const DosFiles& files, std::string_view programPath, std::string& hostPath) {
  const std::string bare(programPath);
  const int error = OpensForReading(files, bare + ".EXE", hostPath);
  if (error == 0) return 0;
  if (!bare.empty() && OpensForReading(files, bare, hostPath) == 0) return 0;
  return error;
}

}  // namespace orbidex
