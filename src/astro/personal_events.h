// What makes a planner personal: the transits of Sun to Pluto to the birth
// chart, the day's aspects among the moving bodies, the Moon's void of
// course and the passages within orb, added to a period's positions.
#pragma once

#include <string>

#include "astro/natal_file/natal_file.h"
#include "astro/positions_file.h"
#include "astro/transit_search.h"

namespace orbidex::astro {

// Adds to the positions of a planner's period (made by
// ComputePlannerPositions) the person's events: exact transits and aspects
// among the day's events, on the clock the positions were computed on;
// the void-of-course spans
// and the passages that touch the period; and the chart's points they were
// found to, in place of what an earlier call added. A chart read from its
// file has its node computed here. False with a message
// when the ephemeris fails.
bool AddPersonalEvents(const NatalChart& chart, const LocalClock& clock,
                       PlannerPositions& positions, std::string& error);

// The span of UT searched for the events of the days from first to last:
// the days with the reach of any clock's day to either side.
struct SearchSpan {
  double start = 0;
  double end = 0;
};
SearchSpan SearchSpanOf(const CivilDate& first, const CivilDate& last);

// The same, searched on the shared part of a period made for the span of
// the positions' days.
bool AddPersonalEvents(PeriodTransits& period, const NatalChart& chart, const LocalClock& clock,
                       PlannerPositions& positions, std::string& error);

}  // namespace orbidex::astro
