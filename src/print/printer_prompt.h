// The request to load the printer with letter paper that opens every job.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// True when the user pressed ENTER to go on, false for ESC.
bool PreparePrinterPrompt(Shell& shell, std::string_view title);

}  // namespace orbidex
