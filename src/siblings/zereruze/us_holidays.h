// The holidays that come with the package: the US federal holidays with
// their observed days, computed for a run of years and written as a
// HOLIDAYS.DAT file. Clock changes are not among them: the planner takes
// those from the time zone of its place of use.
#pragma once

#include <string>
#include <vector>

#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze {

// The federal holidays of a year. A holiday on a Saturday is also observed
// on the Friday before, one on a Sunday on the Monday after (so the
// observed New Year's Day of a Saturday falls in the year before); the
// observed day has the holiday's name and "observed" as its second line.
std::vector<PlannerHoliday> FederalHolidays(int year);

// The n-th (1..5) weekday (0 Monday .. 6 Sunday) of a month; n = -1 for the
// last one.
CivilDate NthWeekday(int year, int month, int weekday, int n);

// HOLIDAYS.DAT for the years firstYear to firstYear + yearCount - 1, in date
// order, lines ended by CR LF, with the end marker last.
std::string PackageHolidaysFile(int firstYear, int yearCount);

}  // namespace orbidex::zereruze
