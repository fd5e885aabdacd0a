/*
 * Finds the running program's file through the /proc/self/exe link and cuts its directory off at
 * the last slash.
 */
#include "platform/own_program.h"

#include <unistd.h>

namespace orbidex {

std::string OwnProgramPath() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  // readlink adds no terminator, so its count sets the length.
  if (n <= 0) return {};
  path.resize(static_cast<std::size_t>(n));
  return path;
}

std::string OwnProgramDirectory() {
  const std::string program = OwnProgramPath();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : program.substr(0, slash);
}

}  // namespace orbidex
