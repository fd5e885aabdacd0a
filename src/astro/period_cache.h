// What a batch of planners shares: the work that depends on a planner's
// period (and the clock it is shown on) but not on the person, done once per
// period and clock within a run. The sample grid, the aspects among the
// moving bodies, the Moon's sign changes, the sky the risings and settings
// are worked out from and the eclipses' global search are the period's; the
// days with the sky's own events are the period's on one clock.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "astro/local_clock.h"
#include "astro/natal_file/natal_file.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "astro/transit_search.h"

namespace orbidex::astro {

class PeriodCache {
 public:
  // What ComputePlannerPositions and then AddPersonalEvents make of the
  // person, byte for byte, with the shared parts worked out here the first
  // time a period or a period's clock is asked for. False with a message.
  bool Compute(const NatalDetails& details, const NatalChart& chart, const LocalClock& clock,
               PlannerPositions& positions, std::string& error);

  // Works out the period's own part for the details' planner ahead of the
  // persons, so that processes forked afterwards start with it.
  bool Prepare(const NatalDetails& details, std::string& error);

 private:
  using ClockKey = std::tuple<int, int, std::string, double>;  // month, year, zone, offset

  PeriodTransits* TransitsOf(int month, int year, std::string& error);
  const PeriodSky& SkyOf(int month, int year);
  const std::vector<DayPositions>* DaysOf(int month, int year, const LocalClock& clock,
                                          std::string& error);

  std::map<std::pair<int, int>, PeriodTransits> transits_;
  std::map<ClockKey, std::vector<DayPositions>> days_;
  std::map<std::pair<int, int>, PeriodSky> skies_;
};

}  // namespace orbidex::astro
