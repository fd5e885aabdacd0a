// The ESC interruption of a print job: while the trap is armed, ESC opens a
// one-line dialogue on row 25 in which the user continues or cancels; a
// cancel reaches the job as PrintCancelled.
#pragma once

#include "core/shell.h"

namespace orbidex {

// Arms the ESC trap and clears PrintCancelled.
void EscTrapOn(Shell& shell);
// Disarms the ESC trap; PrintCancelled stays as it is.
void EscTrapOff(Shell& shell);

// Row 25 blanked and " Press `ESC' to interrupt or cancel printing." from
// column 21, in the status-line colours.
void ShowPrintingStatusLine(Shell& shell);

}  // namespace orbidex
