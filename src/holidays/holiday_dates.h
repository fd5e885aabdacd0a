// The dates and lines of HOLIDAYS.DAT as every part of the package reads
// them: the planner builder, which puts the titles on the pages, and the
// holiday editor. Dates are six characters YYMMDD with a two-digit year.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbidex {

// The one reading of a two-digit year in the package: 70 to 99 are 1970 to
// 1999, 00 to 69 are 2000 to 2069. Taking every year as 19YY would put the
// dates of this century on the wrong weekdays. Values outside 0..99 are
// taken modulo 100.
int FullYearOfTwoDigits(int yy);

inline constexpr std::string_view kHolidayEndMarker = "999999";

// One line of the file, split as the holidays file is read.
struct HolidayLine {
  std::string date;        // the date field: up to the first comma, leading blanks skipped
  std::string line1;       // LINE 1, the longer of the two texts
  std::string line2;       // LINE 2
  bool endMarker = false;  // the date field is "999999"
  friend bool operator==(const HolidayLine&, const HolidayLine&) = default;
};

// Splits one line (without its line end). The date field runs to the first
// comma; a field that starts with a double quote runs to the next one and
// loses the quotes. The title after the comma is LINE 1 up to its first "/"
// and LINE 2 after it; when LINE 2 is the longer, the two change places. A
// line without a comma is all date field. Any bytes are safe.
HolidayLine ReadHolidayLine(std::string_view line);

// Every line of a file's bytes, in order: lines end at LF (a CR before it is
// dropped), a byte 26 ends the file, blank lines are skipped. End markers are
// left out; lines after one are read like any other.
std::vector<HolidayLine> ReadHolidayLines(std::string_view bytes);

// A calendar date of a holiday line.
struct HolidayDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const HolidayDate&, const HolidayDate&) = default;
  friend auto operator<=>(const HolidayDate&, const HolidayDate&) = default;
};

// Reads a date field of exactly six digits YYMMDD (blanks around it
// ignored) with FullYearOfTwoDigits. False for any other text and for a
// date that does not exist (31 April, 29 February of a common year).
bool ParseHolidayDate(std::string_view dateField, HolidayDate& date);

// The six-character field for a date of 1970 to 2069 ("270704").
std::string HolidayDateField(const HolidayDate& date);

}  // namespace orbidex
