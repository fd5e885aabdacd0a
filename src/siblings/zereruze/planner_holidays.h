// The titles a planner shows on its days: the public holidays of the
// person's holiday region (public_holidays/), then the person's own dates
// from HOLIDAYS.DAT. The zone's clock changes join them on the pages.
#pragma once

#include <string_view>
#include <vector>

#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze {

// In date order; on one day the region's holidays come first, then the
// file's lines in their order. An empty or unknown region adds none. A
// file's line that repeats a region's holiday (same day and title, no
// second line) is shown once; the file keeps it.
std::vector<PlannerHoliday> PlannerHolidays(const std::vector<HolidayLine>& lines,
                                            std::string_view holidayRegion,
                                            const PlannerPeriod& period);

}  // namespace orbidex::zereruze
