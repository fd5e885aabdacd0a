// The full-screen editor of HOLIDAYS.DAT behind the menu item that updates
// the holidays file.
#pragma once

#include "core/shell.h"

namespace orbidex {

// Loads the file, lets the user pick, add, edit, find, swap and sort
// entries, and offers to save on F3. Returns to the menu after the save
// dialogue, or at once when the file cannot be read.
void HolidayEditor(Shell& shell);

}  // namespace orbidex
