// The pause between side A and side B: a warning to look at the output, the
// request to turn the stack over, and a diagram of how to flip the paper for
// the planner size.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// size "B" shows the booklet diagram, "P" and "W" the pocket and wallet
// one, anything else none. Expects the caller's text in a scrolling area of
// rows 1 to 15 in the title colours; leaves rows 1 to 15 as the scrolling
// area, the title colours selected and the cursor visible at column 1 of
// the row where it was.
void OutputCheck(Shell& shell, std::string_view size);

}  // namespace orbidex
