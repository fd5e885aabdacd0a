// The printer-waiting line: while a write waits for a printer that takes no
// bytes, row 1 (where the printer messages stand) says so, and it is blanked
// again when the bytes flow.
#pragma once

#include "core/shell.h"

namespace orbidex {

inline constexpr std::string_view kPrinterNotResponding =
    "Printer is not responding.  Still trying to print.";

void ShowPrinterWaiting(Shell& shell, bool waiting);

}  // namespace orbidex
