/*
 * Turns body and sign numbers into names and back by table lookup, and reduces angles to a sign,
 * degrees and minutes. The angle functions all go through NormalizeDegrees, so they take negative
 * angles and angles of 360 or more.
 */
#include "astro/natal_file/zodiac.h"

#include <array>
#include <cmath>

namespace orbidex::astro {

namespace {

constexpr std::array<std::string_view, kBodyCount> kBodyNames = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};

constexpr std::array<std::string_view, 12> kSignNames = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

}  // namespace

std::string_view BodyName(int body) {
  return body >= 0 && body < kBodyCount ? kBodyNames[static_cast<std::size_t>(body)] : "?";
}

std::string_view SignName(int sign) {
  return sign >= 1 && sign <= 12 ? kSignNames[static_cast<std::size_t>(sign - 1)] : "?";
}

int BodyFromName(std::string_view name) {
  for (int b = 0; b < kBodyCount; ++b)
    if (kBodyNames[static_cast<std::size_t>(b)] == name) return b;
  return -1;
}

int SignFromName(std::string_view name) {
  for (int s = 1; s <= 12; ++s)
    if (kSignNames[static_cast<std::size_t>(s - 1)] == name) return s;
  return 0;
}

double NormalizeDegrees(double degrees) {
  // fmod keeps the sign of its argument: -390 gives -30, which the next step turns into 330.
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0) d = 0.0;  // -1e-18 + 360 rounds to 360
  return d;
}

double SignedAngle(double degrees) {
  double d = NormalizeDegrees(degrees);
  // Exactly 180 stays 180, while 190 becomes -170.
  if (d > 180.0) d -= 360.0;
  return d;
}

int SignOfLongitude(double longitude) {
  const int sign = static_cast<int>(NormalizeDegrees(longitude) / 30.0) + 1;
  return sign > 12 ? 12 : sign;
}

void DegreesInSign(double longitude, int& degrees, int& minutes) {
  // Whole arcminutes, truncated, with a little slack so that 10°22' written
  // as 10.366667 degrees does not show as 10°21'.
  const double within = NormalizeDegrees(longitude) - 30.0 * (SignOfLongitude(longitude) - 1);
  int total = static_cast<int>(std::floor(within * 60.0 + 1e-7));
  // The slack can lift a value just under 30 degrees to 1800 minutes; holding it at 1799 shows
  // 29°59' and keeps it in its own sign.
  if (total >= 30 * 60) total = 30 * 60 - 1;
  if (total < 0) total = 0;
  // 280.3689 is in sign 10, so 270 comes off; 10.3689 degrees is 622 whole minutes, or 10°22'.
  degrees = total / 60;
  minutes = total % 60;
}

}  // namespace orbidex::astro
