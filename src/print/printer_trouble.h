// PrinterTrouble, the failure handler while a job prints: a message on the
// top row, a pause until ENTER, then what the printer did not take is sent
// (or, when nothing of the printer's was left, the softfont is selected
// again), and the job goes on with the step after the failed one. ESC at
// the message cancels the job; after a cancel, and once a printer that
// cannot be used at all has been reported, no message comes again.
#pragma once

#include "core/shell.h"
#include "ui/colours.h"

namespace orbidex {

// code is an error number as LastErrorCode holds them.
void PrinterTrouble(Shell& shell, int code);

// False when the printer cannot be used in this print action (no such
// device, no permission, a read-only directory); the user is told once, on
// row 1, and the job is to end.
bool PrinterUsable(Shell& shell);

// Switch the failure handler in effect.
void UsePrinterTrouble(Shell& shell);
void UseModuleErrorHandler(Shell& shell);

// Selects a role's colours for the job's own screen text and keeps them as
// JobTextColours.
void SelectJobTextColours(Shell& shell, ColourRole role);

}  // namespace orbidex
