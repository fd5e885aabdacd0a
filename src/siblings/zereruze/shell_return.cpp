#include "siblings/zereruze/shell_return.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_tools/tool_process.h"

namespace orbidex::zereruze {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindShellProgram(std::string_view ownProgram,
                                            std::string_view searchPath,
                                            const std::string& currentDirectory) {
  const auto slash = ownProgram.rfind('/');
  if (slash != std::string_view::npos) {
    const std::string beside =
        std::string(ownProgram.substr(0, slash + 1)) + std::string(kShellProgram);
    if (IsExecutableFile(beside)) return beside;
  }
  // With the programs kept in a program directory of their own, the shell
  // still stands in the package directory it was started from.
  const std::string here = currentDirectory + "/" + std::string(kShellProgram);
  if (!currentDirectory.empty() && IsExecutableFile(here)) return here;
  return FindExecutable(searchPath, kShellProgram, false, currentDirectory);
}

}  // namespace orbidex::zereruze
