// The civil calendar, proleptic Gregorian (also before 1582), and Julian
// days (UT) of local civil times at a UTC offset (hours east of UTC).
#pragma once

#include <cstdint>

namespace orbidex::astro {

struct CivilDate {
  int year = 2000;
  int month = 1;
  int day = 1;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01 and back.
std::int32_t DayNumber(const CivilDate& date);
CivilDate DateFromDayNumber(std::int32_t dayNumber);
CivilDate AddDays(const CivilDate& date, int days);

// The Julian day (UT) of a local civil time at a UTC offset. The local time
// may carry the instant into the previous or next day in UT; that is taken
// care of here.
double JulianDayUt(const LocalDateTime& local, double utcOffsetHours);
// The local civil time of a Julian day (UT) at a UTC offset.
LocalDateTime LocalFromJulianDay(double julianDayUt, double utcOffsetHours);

}  // namespace orbidex::astro
