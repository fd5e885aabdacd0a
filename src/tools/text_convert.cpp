// Build tool: turns a UTF-8 text source into a package text file in code
// page 437 with CR LF line ends.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/cp437.h"
#include "platform/host_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orbidex_textconv SOURCE.txt TARGET\n";
    return 2;
  }
  std::string text;
  if (!orbidex::ReadHostFile(argv[1], text)) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string out;
  std::string line;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i == text.size() && line.empty()) break;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Form feeds in the source mark page breaks and pass through.
      out += orbidex::Utf8ToCp437(line);
      out += "\r\n";
      line.clear();
    } else {
      line += text[i];
    }
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  if (!file) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
