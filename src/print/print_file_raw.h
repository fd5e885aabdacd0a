// Copies a file to the printer byte for byte, in blocks of 1024 bytes, so
// that ESC can interrupt a long copy between two blocks.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// A file that cannot be opened is reported with the TroubleBox and nothing
// is sent. Leaves LastErrorCode at 0 and the ModuleErrorHandler in effect,
// whichever handler was in effect before.
void PrintFileRaw(Shell& shell, std::string_view path);

}  // namespace orbidex
