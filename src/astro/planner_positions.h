// The sky of a planner's period, computed on the ephemeris: for every day
// the ten bodies at local noon at the place of use, the Moon's phase, and
// the day's ingresses, phases and stations found to the minute, on the
// clock of the place. What it finds is written as the positions file
// (astro/positions_file.h).
#pragma once

#include <string>
#include <vector>

#include "astro/eclipses.h"
#include "astro/local_clock.h"
#include "astro/natal_file/natal_file.h"
#include "astro/positions_file.h"
#include "astro/rise_set.h"

namespace orbidex::astro {

// Computes every day of the period of the details' planner on the clock of
// the place of use (ClockOfPlace). Values are kept to the six decimals the
// file holds, so the file reads back equal. False with a message when the
// details are invalid or the ephemeris fails.
bool ComputePlannerPositions(const NatalDetails& details, const LocalClock& clock,
                             PlannerPositions& positions, std::string& error);

// The three parts of it. The heading: the details' planner and place as the
// file holds them, no days; the details must be valid.
PlannerPositions PositionsHeading(const NatalDetails& details, const LocalClock& clock);
// The days of a period (month 0: the whole year) on the clock, the same for
// every person whose planner it is. False with the ephemeris's message.
bool ComputePeriodDays(int plannerMonth, int plannerYear, const LocalClock& clock,
                       std::vector<DayPositions>& days, std::string& error);
// What every place shares in a period, on any clock: the sky the risings
// and settings are worked out from, and the eclipses' global search. Both
// span the period with a few days either side.
struct PeriodSky {
  HorizonSky horizon;
  EclipseSearch eclipses;
};
PeriodSky SamplePeriodSky(int plannerMonth, int plannerYear);
// What the place of use adds to those days: the Sun's and the Moon's rising
// and setting, and the period's eclipses as seen from there, with the
// period's shared sky when given; without it the days sample their own
// where that pays. False with the ephemeris's message.
bool AddPlaceOfUse(const LocalClock& clock, PlannerPositions& positions, std::string& error,
                   const PeriodSky* shared = nullptr);

}  // namespace orbidex::astro
