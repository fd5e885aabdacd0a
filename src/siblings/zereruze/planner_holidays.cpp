#include "siblings/zereruze/planner_holidays.h"

#include <algorithm>

#include "public_holidays/public_holidays.h"

namespace orbidex::zereruze {

std::vector<PlannerHoliday> PlannerHolidays(const std::vector<HolidayLine>& lines,
                                            std::string_view holidayRegion,
                                            const PlannerPeriod& period) {
  std::vector<PlannerHoliday> all;
  for (const public_holidays::PublicHoliday& h :
       public_holidays::PublicHolidays(holidayRegion, period.first, period.last()))
    all.push_back({h.date, h.name, ""});
  for (PlannerHoliday& own : HolidaysInPeriod(lines, period)) all.push_back(std::move(own));
  std::stable_sort(all.begin(), all.end(), [](const PlannerHoliday& a, const PlannerHoliday& b) {
    return astro::DayNumber(a.date) < astro::DayNumber(b.date);
  });
  return all;
}

}  // namespace orbidex::zereruze
