// Writing the editor's table back to HOLIDAYS.DAT, after a backup copy to
// HOLIDAYS.BAK, when the user confirms.
#pragma once

#include <string>

#include "core/shell.h"
#include "holidays/holiday_table.h"

namespace orbidex {

// The file's bytes for entries 0 to count - 1 in order, trailing blanks of
// the lines removed (the table keeps the trimmed texts), entries without
// lines left out, and the end marker line last.
std::string HolidayFileText(HolidayTable& table);

// The save dialogue. True when the file was written. ESC leaves both files
// untouched; a failed backup copy or write is reported with the TroubleBox
// and leaves HOLIDAYS.DAT as it was.
bool SaveHolidayTable(Shell& shell, HolidayTable& table);

}  // namespace orbidex
