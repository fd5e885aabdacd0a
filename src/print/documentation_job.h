// Prints the package's documentation set, the files one after the other as
// they are, in the documentation softfont; ESC can cancel it between files.
#pragma once

#include "core/shell.h"

namespace orbidex {

void PrintDocumentation(Shell& shell);

}  // namespace orbidex
