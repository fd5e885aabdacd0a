// The Moon void of course: from its last exact major aspect to a body Sun
// to Pluto while it stands in a sign until it enters the next sign.
#pragma once

#include <vector>

namespace orbidex::astro {

struct VoidSpan {
  double begins = 0;  // UT
  double ends = 0;
};

// From the instants of the Moon's exact aspects and of its sign changes,
// both in order of time: one span for each sign change but the first, which
// has no sign before it to look in. A sign without any aspect is void from
// the Moon's entry.
std::vector<VoidSpan> VoidsOfCourse(const std::vector<double>& moonAspects,
                                    const std::vector<double>& ingresses);

}  // namespace orbidex::astro
