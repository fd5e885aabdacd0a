// Where the running program's file lies, for the programs that find the
// package's other files beside their own (the shell its siblings, zereruze
// the shell, tivorepa the softfonts), wherever they were started from and
// through whatever link.
#pragma once

#include <string>

namespace orbidex {

// The host path of the running program, empty when it cannot be told.
std::string OwnProgramPath();

// The directory of the running program's file, "." when it cannot be told.
std::string OwnProgramDirectory();

}  // namespace orbidex
