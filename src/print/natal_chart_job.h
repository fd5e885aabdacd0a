// Prints the three chart pages of a person's natal file on one sheet, both
// sides, in the booklet softfont.
#pragma once

#include "core/shell.h"

namespace orbidex {

void PrintNatalChart(Shell& shell);

}  // namespace orbidex
