// The bodies and signs of a chart by number and name, and the angles of the
// zodiac: what a natal file's lines name, without the ephemeris.
#pragma once

#include <string_view>

namespace orbidex::astro {

// The ten bodies in the order of the natal file (and of the ephemeris).
enum Body : int {
  kSun = 0,
  kMoon,
  kMercury,
  kVenus,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
};
inline constexpr int kBodyCount = 10;

// "Sun" ... "Pluto"; signs 1 (Aries) to 12 (Pisces).
std::string_view BodyName(int body);
std::string_view SignName(int sign);
// Body or sign for its name as BodyName/SignName write it; -1 / 0 when unknown.
int BodyFromName(std::string_view name);
int SignFromName(std::string_view name);

// Angles.
double NormalizeDegrees(double degrees);  // into [0, 360)
double SignedAngle(double degrees);       // into (-180, 180]
int SignOfLongitude(double longitude);    // 1..12, sign s from 30(s-1) up to 30s
// Degrees and whole minutes within the sign, truncated: 280.3689 -> 10, 22.
void DegreesInSign(double longitude, int& degrees, int& minutes);

}  // namespace orbidex::astro
