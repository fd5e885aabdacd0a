// The planner picker: the planner files of the archive, each annotated with
// its person's name, size and month, marked with ENTER until ESC.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Lists the archive's planners matching pattern under title. On return the
// marks in shell.fileNames tell what was chosen: the PointerGlyph marked, " "
// not, "?" an entry whose natal file could not be read (it can still be
// marked). A typed name with "*" or "?" becomes the new pattern (".*"
// added when it has no "."); any typed name lists the archive again and
// so loses the marks. With no planner listed, returns after the trouble
// box with shell.fileNames.count 0. The whole screen is the scrolling area on return.
void PlannerPicker(Shell& shell, std::string& pattern, std::string_view title);

// The size a planner's extension letter stands for ("Booklet", "Pocket",
// "Wallet"), empty for any other; and the month its two digits name
// ("Yearly   " for 00, "January  " to "December "), empty above 12.
std::string PlannerSizeText(std::string_view extension);
std::string_view PlannerMonthText(std::string_view extension);

}  // namespace orbidex
