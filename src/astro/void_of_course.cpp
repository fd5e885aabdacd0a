#include "astro/void_of_course.h"

#include <algorithm>

namespace orbidex::astro {

std::vector<VoidSpan> VoidsOfCourse(const std::vector<double>& moonAspects,
                                    const std::vector<double>& ingresses) {
  std::vector<VoidSpan> spans;
  for (std::size_t k = 1; k < ingresses.size(); ++k) {
    const double entered = ingresses[k - 1];
    const double leaves = ingresses[k];
    // The last aspect before the Moon leaves the sign, if it made one there.
    const auto after = std::lower_bound(moonAspects.begin(), moonAspects.end(), leaves);
    double begins = entered;
    if (after != moonAspects.begin() && *(after - 1) > entered) begins = *(after - 1);
    spans.push_back({begins, leaves});
  }
  return spans;
}

}  // namespace orbidex::astro
