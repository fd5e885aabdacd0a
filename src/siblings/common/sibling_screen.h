// The parts of the sibling programs' screens that look the same in each.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex::siblings {

// Row 1 in the page colours: "Orbidex(tm)", the program's keys, and the F9
// and F10 indicators at the right end (columns 52 to 80).
void DrawKeyBar(Shell& shell, std::string_view keys);

// Row 2, the title bar, in the attention colours.
void DrawTitleBar(Shell& shell, std::string_view title);

// A whole row of key help in the attention colours.
void DrawKeyHelp(Shell& shell, int row, std::string_view help);

// Takes the screen back to the normal colours, cleared, with the cursor
// shown, as the shell expects it when a program ends.
void LeaveScreen(Shell& shell);

}  // namespace orbidex::siblings
