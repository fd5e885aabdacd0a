/*
 * Reads files in binary, so that CR LF and NUL bytes arrive unchanged; package names are resolved
 * against a directory fixed at build time.
 */
#include "files.h"

#include <fstream>
#include <sstream>

namespace orbidex::test {

std::string ReadWholeHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string PackageFile(std::string_view name) {
  return ReadWholeHostFile(std::filesystem::path(ORBIDEX_PACKAGE_DIR) / name);
}

}  // namespace orbidex::test
