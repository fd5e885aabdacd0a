// Planet positions and houses for the sibling programs, over the Swiss
// Ephemeris library; the bodies, signs and calendar they are given in come
// with it. Longitudes are apparent geocentric tropical ecliptic longitudes
// in degrees [0, 360), speeds in degrees per day. Places: latitude north
// positive, longitude east positive, degrees. UTC offsets are hours east of
// UTC (New York in winter -5, India +5.5).
//
// The library keeps its own global state, so these calls are not meant to be
// used from several threads at once.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "astro/natal_file/calendar.h"
#include "astro/natal_file/zodiac.h"

namespace orbidex::astro {

// Ephemeris.
enum class EphemerisSource {
  kDataFiles,  // the library's data files were found
  kBuiltIn,    // its built-in analytical ephemeris (no data files installed)
};

// Sets the library's default search path for its data files. Called by the
// other calls when needed; calling it again is harmless.
void InitEphemeris();
// Lets the library release its files; a later call opens them again.
void CloseEphemeris();

struct BodyPosition {
  double longitude = 0;  // degrees [0, 360)
  double speed = 0;      // degrees per day, negative while retrograde
};

// False, with the library's message in error when given, when the body
// cannot be computed for that day.
bool BodyAt(double julianDayUt, int body, BodyPosition& position, std::string* error = nullptr);
bool AllBodiesAt(double julianDayUt, std::array<BodyPosition, kBodyCount>& positions,
                 std::string* error = nullptr);
// The Moon's true node (the osculating north node, which wobbles about the
// mean one by up to a degree and a half and so stands where the eclipses
// fall), as a longitude and a speed like a body's.
bool TrueNodeAt(double julianDayUt, BodyPosition& position, std::string* error = nullptr);
// Which ephemeris the positions come from.
EphemerisSource CurrentEphemerisSource();
std::string_view EphemerisSourceName(EphemerisSource source);

// From this latitude on (north or south) the Placidus cusps cannot be found:
// 90 degrees less the true obliquity of the ecliptic at that instant (about
// 66.56), the polar circle, beyond which part of the zodiac never rises.
// Equal houses from the ascendant are used there instead.
double PlacidusLatitudeLimit(double julianDayUt);

struct Houses {
  std::array<double, 12> cusps{};  // cusp of house 1 at index 0
  double ascendant = 0;
  double midheaven = 0;
  bool equalHouses = false;  // true when the Placidus cusps could not be used
};

Houses ComputeHouses(double julianDayUt, double latitude, double longitude);
// The house (1..12) that a longitude falls in: from a cusp up to the next.
int HouseOfLongitude(double longitude, const std::array<double, 12>& cusps);

}  // namespace orbidex::astro
