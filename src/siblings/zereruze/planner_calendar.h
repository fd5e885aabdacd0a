// Calendar arithmetic and date texts for the planner pages.
#pragma once

#include <string>
#include <string_view>

#include "astro/ephemeris.h"

namespace orbidex::zereruze {

using astro::CivilDate;

// 0 Monday .. 6 Sunday.
int Weekday(const CivilDate& date);
// "Monday" .. "Sunday"; "Mon" .. "Sun"; "Mo" .. "Su".
std::string_view WeekdayName(int weekday);
std::string_view WeekdayShort(int weekday);
std::string_view WeekdayTwo(int weekday);
// "January" .. "December"; "Jan" .. "Dec"; "" outside 1..12.
std::string_view MonthName(int month);
std::string_view MonthShort(int month);
std::string UpperText(std::string_view text);

// 1 for the first of January.
int DayOfYear(const CivilDate& date);
int DaysInYear(int year);
// The ISO week number: weeks start on Monday, week 1 holds the year's
// first Thursday.
int IsoWeek(const CivilDate& date);
// The Monday on or before the date.
CivilDate MondayOf(const CivilDate& date);
int DaysBetween(const CivilDate& from, const CivilDate& to);  // to - from

// The period a planner covers: a month, or the whole year for month 0.
struct PlannerPeriod {
  int year = 2000;
  int month = 0;
  CivilDate first;
  int dayCount = 0;
  CivilDate last() const;
  bool Contains(const CivilDate& date) const;
  bool wholeYear() const { return month == 0; }
};
PlannerPeriod PeriodOf(int month, int year);
// "July 2027", or "2027" for the whole year.
std::string PeriodText(const PlannerPeriod& period);

// "14 July 2027"; "Wed 14 Jul"; "3 Jan".
std::string LongDate(const CivilDate& date);
std::string ShortDate(const CivilDate& date);
std::string DayMonth(const CivilDate& date);
// "04:44" for a minute of the day.
std::string ClockTime(int minuteOfDay);
// "UTC-05:00" for an offset in hours east of UTC.
std::string UtcOffsetText(double hours);
// "43 39'N  79 23'W": a place in degrees and minutes.
std::string PlaceText(double latitude, double longitude);

}  // namespace orbidex::zereruze
