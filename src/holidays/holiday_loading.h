// Reading HOLIDAYS.DAT into the editor's table, with the reading screen and
// the offer to drop the dates of past years.
#pragma once

#include <optional>

#include "core/shell.h"
#include "holidays/holiday_table.h"

namespace orbidex {

// The loaded table, its last entry current; nothing (after the TroubleBox)
// when the file cannot be opened. A file of more entries than the table
// holds keeps the first ones, and the reading screen says how many were
// left out before the editor starts.
std::optional<HolidayTable> LoadHolidayTable(Shell& shell);

}  // namespace orbidex
