// The eclipses of the Sun and the Moon between two instants, from the
// ephemeris library's eclipse search, and how each looks from a place.
#pragma once

#include <string>
#include <vector>

#include "astro/local_clock.h"
#include "astro/sky_records.h"

namespace orbidex::astro {

// The eclipses whose greatest moment the library's global searches find
// from fromJd up to toJd: when and of what kind, the same for every place,
// so that a batch searches once a period.
struct EclipseSearch {
  struct Found {
    bool solar = true;
    int flags = 0;        // the library's kind of eclipse
    double greatest = 0;  // UT
  };
  double from = 0;
  double to = 0;
  std::vector<Found> found;  // the solar ones, then the lunar ones, each in order of time
};
bool SearchEclipses(double fromJd, double toJd, EclipseSearch& search, std::string& error);

// Every solar and lunar eclipse whose greatest moment falls in [startJd,
// endJd), in order of time, with its times on the clock; latitude and
// longitude are the place of use. A search that spans the period's is
// taken from searched, else the period is searched. False with a message
// when the ephemeris fails.
bool FindEclipses(double startJd, double endJd, double latitude, double longitude,
                  const LocalClock& clock, std::vector<Eclipse>& eclipses, std::string& error,
                  const EclipseSearch* searched = nullptr);

// "Total", "Annular", "Hybrid", "Partial", "Penumbral"; the kind of its name
// (false for another text).
std::string_view EclipseKindName(EclipseKind kind);
bool EclipseKindFromName(std::string_view name, EclipseKind& kind);

}  // namespace orbidex::astro
