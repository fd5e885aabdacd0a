// What ENTER runs on each menu item.
#pragma once

#include "core/shell.h"

namespace orbidex {

void DispatchItem(Shell& shell);
// Marks the step just run with "«" and selects the next item.
void CompleteStep(Shell& shell);

}  // namespace orbidex
