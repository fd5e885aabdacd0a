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

// ESC at a printer message: the job is cancelled at once, as a cancel key
// in the dialogue would, and row 25 says so. The trap stays disarmed.
void CancelFromPrinterPrompt(Shell& shell);

// Row 25 blanked and " Press `ESC' to interrupt or cancel printing." from
// column 21, in the status-line colours.
void ShowPrintingStatusLine(Shell& shell);

}  // namespace orbidex
