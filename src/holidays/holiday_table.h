// The holidays file in memory while the editor runs: 1000 slots of dated
// title entries, the blank slot after the last entry, and the entry on
// screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell.h"
#include "platform/file_stamp.h"

namespace orbidex {

inline constexpr std::string_view kHolidaysFileName = "HOLIDAYS.DAT";
inline constexpr std::string_view kHolidaysBackupName = "HOLIDAYS.BAK";

struct HolidayEntry {
  std::string date;   // as read or typed, normally YYMMDD; empty for a blank slot
  std::string line1;  // LINE 1, edited in 42 cells
  std::string line2;  // LINE 2, edited in 30 cells
  friend bool operator==(const HolidayEntry&, const HolidayEntry&) = default;
};

struct HolidayTable {
  static constexpr std::int16_t kSlots = 1000;
  // The slot after the last entry must stay free as the blank slot.
  static constexpr std::int16_t kMaxEntries = kSlots - 1;

  std::vector<HolidayEntry> slots = std::vector<HolidayEntry>(kSlots);
  std::int16_t count = 0;    // entries in slots 0 to count - 1; slot count is the blank slot
  std::int16_t current = 0;  // the entry on screen, 0..count
  int leftOut = 0;           // entries of the file beyond kMaxEntries, not read
  FileStamp read;            // HOLIDAYS.DAT as it was when it was read or saved here

  bool Full() const { return count >= kMaxEntries; }
};

// True for a date field whose two-digit year is a year before currentYear,
// read by the package's century rule. A field that does not start with two
// digits, and the end marker, are never of a past year.
bool DateOfPastYear(std::string_view date, int currentYear);

// The date text as it sorts: the year of two digits widened to four by the
// century rule ("991231" gives "19991231", "270101" gives "20270101"); a
// field that does not start with two digits sorts as it is.
std::string DateSortKey(std::string_view date);

// Orders entries 0 to count - 1 by their real date, a stable bubble sort
// that shows "working..." on row 25 before and after. The current slot
// number stays.
void SortHolidayTable(Shell& shell, HolidayTable& table);

}  // namespace orbidex
