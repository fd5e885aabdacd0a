/*
 * Works out the sky of the month after a month planner's period, moving the period on by one month
 * and computing it on the same clock; an empty result means there is none.
 */
#include "siblings/zereruze/month_ahead.h"

#include "astro/local_clock.h"
#include "astro/planner_positions.h"

namespace orbidex::zereruze {

astro::PlannerPositions SkyOfMonthAhead(const PlannerInputs& inputs,
                                        const astro::ZoneDatabase& zones) {
  astro::PlannerPositions ahead;
  const astro::NatalDetails& now = inputs.details;
  if (now.plannerMonth == 0) return ahead;
  astro::NatalDetails next = now;
  // December 1994 gives month 1 of 1995.
  next.plannerMonth = now.plannerMonth == 12 ? 1 : now.plannerMonth + 1;
  next.plannerYear = now.plannerMonth == 12 ? now.plannerYear + 1 : now.plannerYear;
  const astro::PlannerPositions& period = inputs.positions;
  std::string problem;
  const astro::LocalClock clock =
      period.followsZone ? astro::ClockOfPlace(period.useZone, period.useUtcOffset, zones, problem)
                         : astro::LocalClock::Fixed(period.useUtcOffset);
  // A zone that can no longer be had would put the month on another clock.
  if (!problem.empty()) return ahead;
  std::string error;
  // A fresh empty result goes back on failure, so nothing left in ahead can reach the caller.
  if (!astro::ComputePlannerPositions(next, clock, ahead, error)) return {};
  return ahead;
}

}  // namespace orbidex::zereruze
