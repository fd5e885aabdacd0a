// The screen a print job shows while it prints.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Puts PrinterTrouble in effect and paints the job's screen in the title
// colours, which it keeps as JobTextColours: two empty lines, the heading
// and an empty line.
void BeginJobScreen(Shell& shell, std::string_view heading);

}  // namespace orbidex
