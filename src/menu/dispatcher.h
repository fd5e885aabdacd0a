// ENTER on a menu item: what its row of the menu table says.
#pragma once

#include "core/shell.h"

namespace orbidex {

void DispatchItem(Shell& shell);
// Marks the step just run with "«" and selects the next item.
void CompleteStep(Shell& shell);

}  // namespace orbidex
