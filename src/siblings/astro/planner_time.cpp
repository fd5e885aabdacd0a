#include "siblings/astro/planner_time.h"

#include <cmath>

#include "siblings/astro/positions_file.h"

namespace orbidex::astro {

std::int64_t MinuteCount(const PlannerMoment& moment) {
  return static_cast<std::int64_t>(DayNumber(moment.date)) * 1440 + moment.minuteOfDay;
}

PlannerMoment PlannerTimeOf(const PlannerPositions& planner, double julianDayUt) {
  // The local time the planet-locations program gives the day's events in:
  // the place of use's fixed UTC offset.
  const LocalDateTime local = LocalFromJulianDay(julianDayUt, planner.useUtcOffset);
  PlannerMoment moment;
  moment.date = {local.year, local.month, local.day};
  const long minute = std::lround(local.hour * 60 + local.minute + local.second / 60.0);
  moment.minuteOfDay = static_cast<int>(minute > 1439 ? 1439 : minute);
  return moment;
}

}  // namespace orbidex::astro
