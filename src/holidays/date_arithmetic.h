// Calendar arithmetic for the holiday editor: a day count, weekday and month
// names, the reading of a date text and the check of a title against the
// weekday of its date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "holidays/holiday_dates.h"

namespace orbidex {

// The proleptic Gregorian ordinal of the date plus 351 (1 January 1900 is
// 693947). No range check: day 32 runs into the next month, day 0 is the
// last day of the one before.
std::int32_t DayNumber(int year, int month, int day);

// 0 Monday ... 6 Sunday.
int WeekdayIndex(std::int32_t dayNumber);

// "Monday" ... "Sunday"; empty for an index outside 0..6.
std::string WeekdayName(int index);

// "January" ... "December"; empty for a month outside 1..12.
std::string MonthName(int month);

// Reads a date text YYMMDD: year from characters 1-2 by the package's
// century rule, month from characters 3-4, day from the last two
// characters. Each piece is read as a number the way a typed number is
// (leading blanks skipped, up to the first character that cannot go on,
// 0 when it does not start with one, rounded to a whole number). A shorter
// text is read the same way: "9112" is 12 December 1991.
HolidayDate ReadDateText(std::string_view text);

// "December 25, 1991".
std::string DateInWords(const HolidayDate& date);

struct TitleCheck {
  bool ok = true;
  std::vector<std::string> messages;  // in the order they are shown
};

// The checks of one title line as typed: no "/", "daylight" only on a
// Sunday, and no weekday named that the date does not fall on. weekdayName
// is the date's WeekdayName, or six blanks when the entry has no date.
TitleCheck CheckTitleAgainstDate(std::string_view text, std::string_view weekdayName);

}  // namespace orbidex
