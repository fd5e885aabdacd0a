// Sunrise and sunset, moonrise and moonset at a place, from the ephemeris
// library's rising and setting: the upper limb on the horizon, with the
// standard refraction of the atmosphere.
#pragma once

#include <string>

#include "astro/local_clock.h"
#include "astro/sky_records.h"

namespace orbidex::astro {

// The rising and setting of the Sun (kSun) or the Moon (kMoon) in the local
// day from startJd up to endJd. Where the body neither rises nor sets that
// day its horizon says whether it stays up or down. False with a message
// when the ephemeris fails.
bool RiseAndSet(int body, double startJd, double endJd, double latitude, double longitude,
                const LocalClock& clock, RiseSet& result, std::string& error);

}  // namespace orbidex::astro
