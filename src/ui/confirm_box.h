#pragma once
#include "core/shell.h"
namespace orbidex {
// The yes/no buttons at the foot of the screen: true for ENTER, false for ESC.
bool ConfirmBox(Shell& shell);
}  // namespace orbidex
