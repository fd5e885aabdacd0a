// Going back to the shell when the planners are built: the shell program is
// started in this process with the tail the shell handed over, so that it
// reopens its menu at the item after the work.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbidex::zereruze {

inline constexpr std::string_view kShellProgram = "orbidex";

// The shell program: the one beside our own program file, else the one in
// the current directory (the package directory), else the first on the
// search path. ownProgram is the host path of our program file.
std::optional<std::string> FindShellProgram(std::string_view ownProgram,
                                            std::string_view searchPath,
                                            const std::string& currentDirectory);

}  // namespace orbidex::zereruze
