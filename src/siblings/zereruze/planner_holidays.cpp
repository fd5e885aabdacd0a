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
  const std::size_t publicCount = all.size();
  for (PlannerHoliday& own : HolidaysInPeriod(lines, period)) {
    // An older package's file lists public holidays of its own; one that
    // the region names on the same day is shown once.
    const auto same = [&own](const PlannerHoliday& h) {
      return h.date == own.date && h.line1 == own.line1 && own.line2.empty();
    };
    if (std::none_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(publicCount), same))
      all.push_back(std::move(own));
  }
  std::stable_sort(all.begin(), all.end(), [](const PlannerHoliday& a, const PlannerHoliday& b) {
    return astro::DayNumber(a.date) < astro::DayNumber(b.date);
  });
  return all;
}

}  // namespace orbidex::zereruze
