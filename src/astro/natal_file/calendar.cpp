/*
 * Turns civil dates into a running count of days and back with integer arithmetic alone, and
 * builds the rest on that count. AddDays goes to the count and back, while JulianDayUt and
 * LocalFromJulianDay join or split off the time of day and apply the UTC offset. DayNumber does
 * not check its date, so a typed date should pass IsValidDate first.
 */
#include "astro/natal_file/calendar.h"

#include <cmath>

namespace orbidex::astro {

namespace {

// Julian day of 1970-01-01 00:00 UT, day number 0.
constexpr double kJulianDayOfEpoch = 2440587.5;

// Rounds toward minus infinity where C++ division cuts toward zero: -1 by 400 gives -1, so the
// remainder a - q * b stays within 0 to b - 1 for a positive b, also for dates before the epoch.
// The quotient must fit 32 bits.
std::int32_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(q);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return day >= 1 && day <= DaysInMonth(year, month);
}

std::int32_t DayNumber(const CivilDate& date) {
  // Days from the civil calendar, counted in 400-year eras from 0000-03-01 so
  // that the leap day is the last day of each year of the count.
  const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0, 31 and
  // 61 for March, April and May.
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int32_t>(era * 146097 + dayOfEra - 719468);
}

CivilDate DateFromDayNumber(std::int32_t dayNumber) {
  const std::int64_t z = static_cast<std::int64_t>(dayNumber) + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes out the leap days so far, so that dividing by 365 gives the year: the last day of an
  // era, 146096, becomes 145999 and stays in year 399.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

CivilDate AddDays(const CivilDate& date, int days) {
  return DateFromDayNumber(DayNumber(date) + days);
}

double JulianDayUt(const LocalDateTime& local, double utcOffsetHours) {
  const double days = DayNumber({local.year, local.month, local.day});
  const double hours = local.hour + local.minute / 60.0 + local.second / 3600.0 - utcOffsetHours;
  return kJulianDayOfEpoch + days + hours / 24.0;
}

LocalDateTime LocalFromJulianDay(double julianDayUt, double utcOffsetHours) {
  // Count in milliseconds so that a time written to the minute comes back to
  // the minute and not a hair before it.
  const double localDays = julianDayUt - kJulianDayOfEpoch + utcOffsetHours / 24.0;
  const auto millis = static_cast<std::int64_t>(std::llround(localDays * 86'400'000.0));
  // Flooring keeps the time of day from going negative before 1970: -1 ms is day -1 with 86399999
  // ms left.
  const std::int32_t dayNumber = FloorDiv(millis, 86'400'000);
  const std::int64_t ofDay = millis - static_cast<std::int64_t>(dayNumber) * 86'400'000;
  const CivilDate date = DateFromDayNumber(dayNumber);
  LocalDateTime local;
  local.year = date.year;
  local.month = date.month;
  local.day = date.day;
  local.hour = static_cast<int>(ofDay / 3'600'000);
  local.minute = static_cast<int>(ofDay / 60'000 % 60);
  local.second = static_cast<double>(ofDay % 60'000) / 1000.0;
  return local;
}

}  // namespace orbidex::astro
