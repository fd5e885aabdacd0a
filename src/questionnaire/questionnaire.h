// "Horoscopes for the unbeliever": a natal file picked, the printer made
// ready, and one landscape sheet printed on both sides with seven test
// cases, one of them the person's own, and the answer on the front.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// The menu item.
void UnbelieverQuestionnaire(Shell& shell);

// Draws the test cases for the natal file's base name and prints the sheet,
// side A, the pause to turn the paper over, side B. A natal file that
// cannot give its readings is reported and nothing is printed. Printer
// failures are only recorded, and ESC does not interrupt it.
void PrintQuestionnaire(Shell& shell, std::string_view baseName);

}  // namespace orbidex
