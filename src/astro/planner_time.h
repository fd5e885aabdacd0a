// The planner's time: the day and minute an instant is shown at on the
// pages. Every personal event goes through PlannerTimeOf, so that the rules
// of the place of use live in one place.
#pragma once

#include <cstdint>

#include "astro/ephemeris.h"
#include "astro/local_clock.h"

namespace orbidex::astro {

struct PlannerMoment {
  CivilDate date;
  int minuteOfDay = 0;  // 0..1439
  friend bool operator==(const PlannerMoment&, const PlannerMoment&) = default;
};

// Minutes since 1970-01-01 00:00 of the planner's time, for ordering.
std::int64_t MinuteCount(const PlannerMoment& moment);

// The planner's day and minute of an instant (UT) on the clock of the place
// of use, rounded to the minute as the positions file gives its events: an
// instant in the last half minute of a day stays at 23:59 of that day.
// utcOffset, when given, receives the offset in force then.
PlannerMoment PlannerTimeOf(const LocalClock& clock, double julianDayUt,
                            double* utcOffset = nullptr);

}  // namespace orbidex::astro
