// The person's own records of a positions file beyond the day's events:
// the spans when the Moon is void of course, and the passages of the moving
// bodies through the orb of an aspect to a natal point.
#pragma once

#include <vector>

#include "astro/natal_file/natal_points.h"
#include "astro/planet_angles.h"
#include "astro/planner_time.h"

namespace orbidex::astro {

// From the Moon's last exact major aspect in a sign until it enters the
// next sign.
struct VoidOfCourse {
  PlannerMoment begins;
  PlannerMoment ends;
  double beginsOffset = 0;  // the clock's UTC offsets at both ends
  double endsOffset = 0;
  friend bool operator==(const VoidOfCourse&, const VoidOfCourse&) = default;
};

// One body's stay within the orb (kPassageOrb) of one aspect to one natal point, with
// every exact hit in it (three when a retrograde loop crosses the point).
// An end the search could not reach (the ephemeris range) is not known.
struct TransitPassage {
  int body = kSun;
  AspectKind aspect = AspectKind::kConjunction;
  int point = kSun;  // natal point
  bool fromKnown = true;
  CivilDate from;  // the planner's day the body comes within orb
  bool untilKnown = true;
  CivilDate until;  // the day it leaves the orb
  std::vector<PlannerMoment> exact;
  friend bool operator==(const TransitPassage&, const TransitPassage&) = default;
};

}  // namespace orbidex::astro
