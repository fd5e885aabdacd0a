#include "holidays/date_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

// Seven slots of six characters, Monday first; "day" completes each stem.
constexpr std::string_view kWeekdayStems = "Mon   Tues  WednesThurs Fri   Satur Sun   ";
// Twelve slots of nine characters, January first.
constexpr std::string_view kMonths =
    "January  February March    April    May      June     July     August   SeptemberOctober  "
    "November December ";
static_assert(kWeekdayStems.size() == 42 && kMonths.size() == 108);

// A piece of a date text read as a typed number: blanks, a sign, digits, a
// fraction; the rest is ignored.
int PieceValue(std::string_view piece) {
  std::size_t i = 0;
  while (i < piece.size() && piece[i] == ' ') ++i;
  double sign = 1.0;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
    if (piece[i] == '-') sign = -1.0;
    ++i;
  }
  double value = 0.0;
  for (; i < piece.size() && IsDigit(piece[i]); ++i) value = value * 10.0 + (piece[i] - '0');
  if (i < piece.size() && piece[i] == '.') {
    double scale = 0.1;
    for (++i; i < piece.size() && IsDigit(piece[i]); ++i, scale /= 10.0)
      value += (piece[i] - '0') * scale;
  }
  return static_cast<int>(std::nearbyint(sign * value));  // a half goes to the even side
}

// A number as it is written in a sentence of the screen: a blank stands
// where a minus sign would.
std::string Spoken(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string_view Slot(std::string_view table, int index, std::size_t width) {
  return table.substr(static_cast<std::size_t>(index) * width, width);
}

}  // namespace

std::int32_t DayNumber(int year, int month, int day) {
  // March is month 1 of the shifted year, so a leap day falls at its end.
  std::int32_t m = month - 2;
  std::int32_t y = year;
  if (m < 1) {
    m = month + 10;
    y = year - 1;
  }
  const std::int32_t c = y / 100;
  return 1461 * y / 4 + 367 * m / 12 + day - (3 * c + 3) / 4 + 15;
}

int WeekdayIndex(std::int32_t dayNumber) {
  const int index = static_cast<int>((dayNumber + 5) % 7);
  return index < 0 ? index + 7 : index;
}

std::string WeekdayName(int index) {
  if (index < 0 || index > 6) return {};
  return TrimRight(Slot(kWeekdayStems, index, 6)) + "day";
}

std::string MonthName(int month) {
  if (month < 1 || month > 12) return {};
  return TrimRight(Slot(kMonths, month - 1, 9));
}

HolidayDate ReadDateText(std::string_view text) {
  const std::string_view last = text.size() < 2 ? text : text.substr(text.size() - 2);
  return {FullYearOfTwoDigits(PieceValue(text.substr(0, 2))),
          PieceValue(text.substr(std::min<std::size_t>(2, text.size()), 2)), PieceValue(last)};
}

std::string DateInWords(const HolidayDate& date) {
  return MonthName(date.month) + Spoken(date.day) + "," + Spoken(date.year);
}

TitleCheck CheckTitleAgainstDate(std::string_view text, std::string_view weekdayName) {
  TitleCheck check;
  const auto fail = [&check](std::string message) {
    check.ok = false;
    check.messages.push_back(std::move(message));
  };
  const std::string upper = UpperCase(text);
  // A slash would split the line in two when the file is read back.
  if (text.find('/') != std::string_view::npos)
    fail("must not contain slash (/)");
  else if (upper.find("DAYLIGHT") != std::string::npos && weekdayName != "Sunday")
    fail("daylight saving time must be a Sunday");
  const std::string upperWeekday = UpperCase(weekdayName);
  for (int index = 0; index < 7; ++index) {
    const std::string day = UpperCase(WeekdayName(index));
    if (upper.find(day) != std::string::npos && upperWeekday != day)
      fail("title contains `" + day + "' but day is not " + day);
  }
  return check;
}

}  // namespace orbidex
