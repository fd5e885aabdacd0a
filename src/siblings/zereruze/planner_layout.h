// Which page goes where: the plan of a planner's 80 pages for its period.
#pragma once

#include <vector>

#include "siblings/zereruze/planner_calendar.h"

namespace orbidex::zereruze {

enum class PageKind {
  kCover,
  kKey,  // key to the symbols and contents
  kBirthChart,
  kTransitSummary,  // the period's transits to the birth chart, slow planets first
  kYearAtAGlance,   // whole-year planners: the twelve months of the year
  kYearHolidays,    // whole-year planners: every holiday and reminder
  kYearSky,         // whole-year planners: ingresses and stations of the year
  kMonthAtAGlance,  // the month's calendar grid with its holidays and phases
  kMonthSky,        // month planners: every event of the month
  kWeek,            // a week of day blocks, from its Monday
  kDay,             // month planners: one day
  kEphemeris,       // month planners: first half Sun..Mars, second Jupiter..Pluto
  kEphemerisPair,   // whole-year planners: two months, part = the first month
  kNextMonth,       // month planners: the following month's grid
  kYearCalendar,    // month planners: the calendar of a year
  kAddresses,
  kNotes,
  kBackCover,
};

struct PageSpec {
  PageKind kind = PageKind::kNotes;
  CivilDate date{};  // the day, or the Monday of the week
  int year = 0;      // of a month or year page
  int month = 0;     // of a month page
  int part = 0;
};

// Exactly 80 pages:
// month: cover, key, birth chart, transits, month at a glance, sky of the
//   month, the weeks of the month, a page per day, ephemeris (2), next
//   month, year calendars (2), addresses (2), notes, back cover;
// whole year: cover, key, birth chart, transits, year at a glance,
//   holidays, sky of the year, for each month its page before the week
//   that holds its first day, the weeks, ephemeris (6 pages of two months),
//   notes, back cover.
std::vector<PageSpec> PlanPages(const PlannerPeriod& period);

// The Mondays of the weeks that hold a day of the period.
std::vector<CivilDate> WeeksOf(const PlannerPeriod& period);

}  // namespace orbidex::zereruze
