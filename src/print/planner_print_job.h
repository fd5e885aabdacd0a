// Prints one planner file as a saddle-stitched booklet of 20 sheets, two
// planner pages on each side of a sheet, for as many copies as the user
// asks: side A of every sheet, the paper-flip pause, side B. Each side can
// be restarted at any sheet, and ESC interrupts between sheets.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// fileName: the planner's name with its extension ("SMITH.B07"); the size
// letter after the first "." chooses the softfont and the page set-up. The
// file is taken out of the planner archive when it is not in the current
// directory, before any byte goes to the printer (a planner that cannot be
// had ends the job there, after a trouble box that says why), and deleted
// afterwards only then. On return the whole screen
// is the scrolling area and the module failure handler is in effect.
void PlannerPrintJob(Shell& shell, std::string_view fileName);

}  // namespace orbidex
