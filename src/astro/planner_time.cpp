#include "astro/planner_time.h"

#include <algorithm>

#include "astro/natal_file/coordinates.h"

namespace orbidex::astro {

std::int64_t MinuteCount(const PlannerMoment& moment) {
  return static_cast<std::int64_t>(DayNumber(moment.date)) * 1440 + moment.minuteOfDay;
}

PlannerMoment PlannerTimeOf(const LocalClock& clock, double julianDayUt, double* utcOffset) {
  // The clock reading rounds to the minute; a minute that rounds into the
  // next day is kept at the end of its own day.
  const ClockReading reading = clock.At(julianDayUt);
  const LocalDateTime exact = LocalFromJulianDay(julianDayUt, reading.utcOffset);
  PlannerMoment moment;
  moment.date = {exact.year, exact.month, exact.day};
  const int minute =
      (DayNumber(reading.date) - DayNumber(moment.date)) * 1440 + reading.minuteOfDay;
  moment.minuteOfDay = std::clamp(minute, 0, 1439);
  if (utcOffset) *utcOffset = RoundToMinute(reading.utcOffset);
  return moment;
}

}  // namespace orbidex::astro
