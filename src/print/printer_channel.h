// The printer text channel: texts and PCL commands sent to the printer port
// as they are, with no line break of the channel's own. Each send is one
// output step: its failure goes to the failure handler in effect, and a
// trapped key (ESC while a job can be interrupted) acts right after it.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

inline constexpr std::string_view kPrinterLineEnd = "\r\n";
inline constexpr std::string_view kFormFeed = "\f";

// Sends text without a line end; true when the printer took all of it.
bool PrintText(Shell& shell, std::string_view text);
// Sends text followed by CR LF, in one step.
bool PrintLine(Shell& shell, std::string_view text);

}  // namespace orbidex
