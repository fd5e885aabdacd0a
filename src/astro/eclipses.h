// The eclipses of the Sun and the Moon between two instants, from the
// ephemeris library's eclipse search, and how each looks from a place.
#pragma once

#include <string>
#include <vector>

#include "astro/local_clock.h"
#include "astro/sky_records.h"

namespace orbidex::astro {

// Every solar and lunar eclipse whose greatest moment falls in [startJd,
// endJd), in order of time, with its times on the clock; latitude and
// longitude are the place of use. False with a message when the ephemeris
// fails.
bool FindEclipses(double startJd, double endJd, double latitude, double longitude,
                  const LocalClock& clock, std::vector<Eclipse>& eclipses, std::string& error);

// "Total", "Annular", "Hybrid", "Partial", "Penumbral"; the kind of its name
// (false for another text).
std::string_view EclipseKindName(EclipseKind kind);
bool EclipseKindFromName(std::string_view name, EclipseKind& kind);

}  // namespace orbidex::astro
