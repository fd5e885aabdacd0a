/*
 * Turns the bytes of a holiday list into date and title lines, and converts between six-digit date
 * fields and full dates. ReadHolidayLines passes each non-blank line to ReadHolidayLine, which
 * keeps the date as raw text. ParseHolidayDate checks such text separately, so a line with an
 * impossible date is still returned.
 */
#include "holidays/holiday_dates.h"

#include "platform/text.h"

namespace orbidex {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Length 0 makes ParseHolidayDate turn down every day of such a month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

int TwoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

}  // namespace

// 70 to 99 give 1970 to 1999, 0 to 69 give 2000 to 2069; -1 wraps to 99, so 1999.
int FullYearOfTwoDigits(int yy) {
  yy %= 100;
  if (yy < 0) yy += 100;
  return yy >= 70 ? 1900 + yy : 2000 + yy;
}

HolidayLine ReadHolidayLine(std::string_view line) {
  HolidayLine result;
  std::string_view rest = TrimLeftBlanks(line);

  std::string_view title;
  bool hasTitle = false;
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      result.date = std::string(rest.substr(1));
    } else {
      result.date = std::string(rest.substr(1, close - 1));
      // Searching from the closing quote keeps a comma inside the quotes in the date.
      const std::size_t comma = rest.find(',', close + 1);
      if (comma != std::string_view::npos) {
        title = rest.substr(comma + 1);
        hasTitle = true;
      }
    }
  } else {
    const std::size_t comma = rest.find(',');
    result.date = std::string(rest.substr(0, comma));
    if (comma != std::string_view::npos) {
      title = rest.substr(comma + 1);
      hasTitle = true;
    }
  }
  result.endMarker = result.date == kHolidayEndMarker;
  if (!hasTitle) return result;

  const std::size_t slash = title.find('/');
  result.line1 = std::string(title.substr(0, slash));
  if (slash != std::string_view::npos) result.line2 = std::string(title.substr(slash + 1));
  // The longer part goes first: "AB/CDEF" gives line1 "CDEF" and line2 "AB"; equal lengths keep
  // their order.
  if (result.line2.size() > result.line1.size()) result.line1.swap(result.line2);
  return result;
}

std::vector<HolidayLine> ReadHolidayLines(std::string_view bytes) {
  std::vector<HolidayLine> lines;
  for (const std::string_view line : DosTextLines(bytes)) {
    if (TrimBlanks(line).empty()) continue;
    HolidayLine read = ReadHolidayLine(line);
    // An end marker is dropped but does not stop the loop.
    if (!read.endMarker) lines.push_back(std::move(read));
  }
  return lines;
}

bool ParseHolidayDate(std::string_view dateField, HolidayDate& date) {
  const std::string_view text = TrimBlanks(dateField);
  if (text.size() != 6) return false;
  if (!AllDigits(text)) return false;
  const HolidayDate read{FullYearOfTwoDigits(TwoDigits(text, 0)), TwoDigits(text, 2),
                         TwoDigits(text, 4)};
  if (read.day < 1 || read.day > MonthLength(read.year, read.month)) return false;
  // Assigned only after every check, so a failure leaves the caller's date untouched.
  date = read;
  return true;
}

std::string HolidayDateField(const HolidayDate& date) {
  std::string field(6, '0');
  const int parts[3] = {((date.year % 100) + 100) % 100, date.month, date.day};
  for (std::size_t i = 0; i < 3; ++i) {
    // Keeps each part to two digits: -3 becomes 00, 112 becomes 12.
    const int value = parts[i] < 0 ? 0 : parts[i] % 100;
    field[2 * i] = static_cast<char>('0' + value / 10);
    field[2 * i + 1] = static_cast<char>('0' + value % 10);
  }
  return field;
}

}  // namespace orbidex
