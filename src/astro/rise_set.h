// Sunrise and sunset, moonrise and moonset at a place, from the ephemeris
// library's rising and setting: the upper limb on the horizon, with the
// standard refraction of the atmosphere.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "astro/local_clock.h"
#include "astro/sky_records.h"

namespace orbidex::astro {

// The Sun's and the Moon's geocentric places, the Earth's velocity, its
// turning and its nutation, sampled every six hours over a stretch of
// time. They do not depend on the place, so one sampling serves every
// person of a period; from them the library's own steps for a rising or
// setting are followed at any place without asking the ephemeris again.
class HorizonSky {
 public:
  // Samples the instants from fromJd to toJd (UT). A stretch the
  // ephemeris cannot give stays unsampled, and its risings and settings
  // are asked of the library.
  void Sample(double fromJd, double toJd);

  // The Sun's (kSun) or the Moon's (kMoon) apparent topocentric right
  // ascension and declination (degrees) and distance (AU) at a place, as
  // the library computes them to a few thousandths of an arc second.
  struct Place {
    double rightAscension = 0;
    double declination = 0;
    double distance = 0;
  };
  bool Covers(double julianDayUt) const;
  Place PlaceAt(int body, double julianDayUt, double latitude, double longitude) const;
  // The apparent sidereal time at Greenwich in degrees, not reduced.
  double SiderealDegrees(double julianDayUt) const;

 private:
  struct Sampled {
    std::array<std::array<double, 3>, 2> body{};  // Sun, Moon: without aberration
    std::array<double, 3> earthVelocity{};        // barycentric, AU a day
    double apparentSidereal = 0;                  // degrees less the Earth's rotation angle
    double meanSidereal = 0;
    double meanObliquity = 0;  // radians
    double nutationLongitude = 0;
    double nutationObliquity = 0;
  };
  struct Weights {
    std::size_t first = 0;
    std::array<double, 6> value{};
    std::array<double, 6> rate{};  // a day
  };
  Weights WeightsAt(double julianDayUt) const;

  double first_ = 0;
  std::vector<Sampled> samples_;
};

// The rising and setting of the Sun (kSun) or the Moon (kMoon) in the local
// day from startJd up to endJd. Where the body neither rises nor sets that
// day its horizon says whether it stays up or down. With a sky that covers
// the day, the times are worked out from it wherever they round to the
// minute the library's would; otherwise the library is asked. False with a
// message when the ephemeris fails.
bool RiseAndSet(int body, double startJd, double endJd, double latitude, double longitude,
                const LocalClock& clock, RiseSet& result, std::string& error,
                const HorizonSky* sky = nullptr);

// Whether a sky helps at a latitude: beyond it the library searches the
// horizon in its slow way for the Moon, which the sky does not follow.
bool HorizonSkyServes(double latitude);

}  // namespace orbidex::astro
