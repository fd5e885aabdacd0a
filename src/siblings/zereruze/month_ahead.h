// The sky of the month after a month planner's period, for its "Planning
// ahead" grid: the positions file holds the period alone, so the builder
// computes that month on the ephemeris, on the clock the file's times are
// on.
#pragma once

#include "astro/positions_file.h"
#include "astro/zone_database.h"
#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze {

// The next month's days with their sky events (no person's events); none
// for a whole-year planner or when the ephemeris cannot give them.
astro::PlannerPositions SkyOfMonthAhead(const PlannerInputs& inputs,
                                        const astro::ZoneDatabase& zones);

}  // namespace orbidex::zereruze
