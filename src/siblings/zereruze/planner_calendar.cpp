/*
 * Does the date arithmetic and makes the date, time and place texts for the pages. The arithmetic
 * goes through astro's day numbers: DaysBetween subtracts them and Weekday reduces them modulo 7,
 * and MondayOf, IsoWeek and ShortDate build on these two. PeriodOf is where a month and year
 * become a PlannerPeriod, with month 0 standing for the whole year. The functions keep no state,
 * and the name views point into constant tables.
 */
#include "siblings/zereruze/planner_calendar.h"

#include <cmath>

#include "siblings/zereruze/page.h"

namespace orbidex::zereruze {

namespace {

constexpr std::string_view kWeekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
constexpr std::string_view kMonths[12] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};

// The sign goes into the letter, so the split works on the absolute value: -79.3833 gives 79 and
// 22.998 minutes, written 79 23'W.
std::string DegreesMinutes(double value, char positive, char negative) {
  const double a = std::fabs(value);
  int degrees = static_cast<int>(a);
  int minutes = static_cast<int>(std::lround((a - degrees) * 60.0));
  // Rounding can reach a full 60 minutes: 43.9999 leaves 59.994, which rounds to 60 and must carry
  // over to 44 00'.
  if (minutes == 60) {
    ++degrees;
    minutes = 0;
  }
  return std::to_string(degrees) + " " + Digits(minutes, 2) + "'" +
         (value < 0 ? negative : positive);
}

}  // namespace

int Weekday(const CivilDate& date) {
  // 1 January 1970 was a Thursday.
  const int n = static_cast<int>((astro::DayNumber(date) + 3) % 7);
  // The remainder keeps the sign of the day number in C++. 28 December 1969 is day -4, which gives
  // -1 and becomes 6, a Sunday.
  return n < 0 ? n + 7 : n;
}

std::string_view WeekdayName(int weekday) {
  // A number out of range gives an empty view, which the short forms can still cut without harm.
  return weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : std::string_view{};
}
std::string_view WeekdayShort(int weekday) { return WeekdayName(weekday).substr(0, 3); }
std::string_view WeekdayTwo(int weekday) { return WeekdayName(weekday).substr(0, 2); }

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view{};
}
std::string_view MonthShort(int month) { return MonthName(month).substr(0, 3); }

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

int DayOfYear(const CivilDate& date) { return DaysBetween({date.year, 1, 1}, date) + 1; }

int DaysInYear(int year) { return astro::IsLeapYear(year) ? 366 : 365; }

int DaysBetween(const CivilDate& from, const CivilDate& to) {
  return static_cast<int>(astro::DayNumber(to) - astro::DayNumber(from));
}

CivilDate MondayOf(const CivilDate& date) { return astro::AddDays(date, -Weekday(date)); }

int IsoWeek(const CivilDate& date) {
  // The Thursday decides which year a week belongs to. 1 January 2027 is a Friday, so its Thursday
  // is 31 December 2026, day 365, and (365 - 1) / 7 + 1 gives week 53.
  const CivilDate thursday = astro::AddDays(date, 3 - Weekday(date));
  return (DayOfYear(thursday) - 1) / 7 + 1;
}

CivilDate PlannerPeriod::last() const { return astro::AddDays(first, dayCount - 1); }

bool PlannerPeriod::Contains(const CivilDate& date) const {
  const int k = DaysBetween(first, date);
  return k >= 0 && k < dayCount;
}

PlannerPeriod PeriodOf(int month, int year) {
  PlannerPeriod p;
  p.year = year;
  // A month outside 1..12 becomes 0 and so selects the whole year, starting on 1 January.
  p.month = month >= 1 && month <= 12 ? month : 0;
  p.first = {year, p.month == 0 ? 1 : p.month, 1};
  p.dayCount = p.month == 0 ? DaysInYear(year) : astro::DaysInMonth(year, p.month);
  return p;
}

std::string PeriodText(const PlannerPeriod& period) {
  if (period.wholeYear()) return std::to_string(period.year);
  return std::string(MonthName(period.month)) + " " + std::to_string(period.year);
}

std::string LongDate(const CivilDate& date) {
  return std::to_string(date.day) + " " + std::string(MonthName(date.month)) + " " +
         std::to_string(date.year);
}

std::string ShortDate(const CivilDate& date) {
  return std::string(WeekdayShort(Weekday(date))) + " " + Number(date.day, 2) + " " +
         std::string(MonthShort(date.month));
}

std::string DayMonth(const CivilDate& date) {
  return std::to_string(date.day) + " " + std::string(MonthShort(date.month));
}

std::string ClockTime(int minuteOfDay) {
  // Clamped to the day, so 1440 shows as 23:59 and not as 24:00.
  if (minuteOfDay < 0) minuteOfDay = 0;
  if (minuteOfDay > 1439) minuteOfDay = 1439;
  return Digits(minuteOfDay / 60, 2) + ":" + Digits(minuteOfDay % 60, 2);
}

std::string UtcOffsetText(double hours) {
  // Rounded to whole minutes before splitting, so hours and minutes agree: -5.5 gives 330 and
  // "UTC-05:30".
  const long total = std::lround(std::fabs(hours) * 60.0);
  return std::string("UTC") + (hours < 0 ? "-" : "+") + Digits(static_cast<int>(total / 60), 2) +
         ":" + Digits(static_cast<int>(total % 60), 2);
}

std::string PlaceText(double latitude, double longitude) {
  return DegreesMinutes(latitude, 'N', 'S') + "  " + DegreesMinutes(longitude, 'E', 'W');
}

}  // namespace orbidex::zereruze
