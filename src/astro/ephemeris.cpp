/*
 * Computes body positions, the Moon's node and houses through the Swiss Ephemeris, holding in
 * file-level state whether the library is set up and which source last answered. The computing
 * calls set the library up themselves, so callers need no particular order, and after
 * CloseEphemeris the next call sets it up again. Only BodyAt records the source, which
 * CurrentEphemerisSource then reports.
 */
#include "astro/ephemeris.h"

#include <swephexp.h>

#include <cmath>

namespace orbidex::astro {

namespace {

bool ephemerisReady = false;
EphemerisSource lastSource = EphemerisSource::kDataFiles;
// While this is false, lastSource holds no answer from the library since the start or the last
// close.
bool sourceKnown = false;

}  // namespace

void InitEphemeris() {
  if (ephemerisReady) return;
  // The library's default search path: its data files where installed,
  // otherwise it falls back to its built-in ephemeris on its own.
  swe_set_ephe_path(nullptr);
  ephemerisReady = true;
}

void CloseEphemeris() {
  if (!ephemerisReady) return;
  swe_close();
  ephemerisReady = false;
  sourceKnown = false;
}

bool BodyAt(double julianDayUt, int body, BodyPosition& position, std::string* error) {
  // Checked before the library is asked, because it gives numbers past Pluto to other points and
  // would answer for them.
  if (body < 0 || body >= kBodyCount) {
    if (error) *error = "no such body";
    return false;
  }
  InitEphemeris();
  double values[6] = {};
  char message[AS_MAXCH] = {};
  // Body numbers 0..9 are the library's own SE_SUN..SE_PLUTO.
  const int32 flags = swe_calc_ut(julianDayUt, body, SEFLG_SWIEPH | SEFLG_SPEED, values, message);
  // The message counts only when the flags are negative, since the library can also leave a
  // warning there when it succeeds.
  if (flags < 0) {
    if (error) *error = message[0] ? message : "the ephemeris cannot compute this date";
    return false;
  }
  // The returned flags name the ephemeris really used, which differs from the one requested when
  // the library fell back.
  lastSource = (flags & SEFLG_SWIEPH) ? EphemerisSource::kDataFiles : EphemerisSource::kBuiltIn;
  sourceKnown = true;
  position.longitude = NormalizeDegrees(values[0]);
  position.speed = values[3];
  return true;
}

bool TrueNodeAt(double julianDayUt, BodyPosition& position, std::string* error) {
  InitEphemeris();
  double values[6] = {};
  char message[AS_MAXCH] = {};
  if (swe_calc_ut(julianDayUt, SE_TRUE_NODE, SEFLG_SWIEPH | SEFLG_SPEED, values, message) < 0) {
    if (error) *error = message[0] ? message : "the ephemeris cannot compute this date";
    return false;
  }
  position.longitude = NormalizeDegrees(values[0]);
  position.speed = values[3];
  return true;
}

bool AllBodiesAt(double julianDayUt, std::array<BodyPosition, kBodyCount>& positions,
                 std::string* error) {
  // Stops at the first failure, leaving the positions before it already overwritten.
  for (int b = 0; b < kBodyCount; ++b)
    if (!BodyAt(julianDayUt, b, positions[static_cast<std::size_t>(b)], error)) return false;
  return true;
}

EphemerisSource CurrentEphemerisSource() {
  // With no body computed yet, one is computed just to learn the source. If that fails, lastSource
  // is returned as it stood.
  if (!sourceKnown) {
    BodyPosition probe;
    BodyAt(2451545.0, kSun, probe);
  }
  return lastSource;
}

std::string_view EphemerisSourceName(EphemerisSource source) {
  return source == EphemerisSource::kDataFiles ? "Swiss Ephemeris data files"
                                               : "Swiss Ephemeris built-in (Moshier)";
}

double PlacidusLatitudeLimit(double julianDayUt) {
  InitEphemeris();
  double values[6] = {};
  char message[AS_MAXCH] = {};
  // The true obliquity, as the library's own house computation takes it.
  if (swe_calc_ut(julianDayUt, SE_ECL_NUT, 0, values, message) < 0) return 90.0 - 23.4393;
  return 90.0 - values[0];
}

Houses ComputeHouses(double julianDayUt, double latitude, double longitude) {
  InitEphemeris();
  Houses houses;
  // The library numbers cusps from 1 and leaves index 0 unused, hence 13 places and the h + 1
  // below.
  double cusps[13] = {};
  double angles[10] = {};
  bool placidus = std::fabs(latitude) < PlacidusLatitudeLimit(julianDayUt) &&
                  swe_houses(julianDayUt, latitude, longitude, 'P', cusps, angles) >= 0;
  // Reached at or beyond the limit, or when the Placidus call itself fails; cusps and angles are
  // then both filled anew.
  if (!placidus) swe_houses(julianDayUt, latitude, longitude, 'E', cusps, angles);
  for (std::size_t h = 0; h < 12; ++h) houses.cusps[h] = NormalizeDegrees(cusps[h + 1]);
  houses.ascendant = NormalizeDegrees(angles[SE_ASC]);
  houses.midheaven = NormalizeDegrees(angles[SE_MC]);
  houses.equalHouses = !placidus;
  return houses;
}

int HouseOfLongitude(double longitude, const std::array<double, 12>& cusps) {
  const double lon = NormalizeDegrees(longitude);
  for (std::size_t h = 0; h < 12; ++h) {
    const double from = cusps[h];
    // Measuring from the cusp keeps houses across 0 degrees whole: with cusps at 350 and 20 the
    // width is 30, so longitude 5 lies 15 in and belongs here, while 20 itself goes to the next
    // house.
    const double width = NormalizeDegrees(cusps[(h + 1) % 12] - from);
    if (NormalizeDegrees(lon - from) < width) return static_cast<int>(h) + 1;
  }
  return 1;  // only for cusps that do not go round the circle
}

}  // namespace orbidex::astro
