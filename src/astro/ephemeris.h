// Planet positions, houses and the civil calendar for the sibling programs,
// over the Swiss Ephemeris library. Longitudes are apparent geocentric
// tropical ecliptic longitudes in degrees [0, 360), speeds in degrees per
// day. Places: latitude north positive, longitude east positive, degrees.
// UTC offsets are hours east of UTC (New York in winter -5, India +5.5).
// All calendar dates are Gregorian, also before 1582.
//
// The library keeps its own global state, so these calls are not meant to be
// used from several threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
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

// Calendar.
struct CivilDate {
  int year = 2000;
  int month = 1;
  int day = 1;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01 and back.
std::int32_t DayNumber(const CivilDate& date);
CivilDate DateFromDayNumber(std::int32_t dayNumber);
CivilDate AddDays(const CivilDate& date, int days);

// The Julian day (UT) of a local civil time at a UTC offset. The local time
// may carry the instant into the previous or next day in UT; that is taken
// care of here.
double JulianDayUt(const LocalDateTime& local, double utcOffsetHours);
// The local civil time of a Julian day (UT) at a UTC offset.
LocalDateTime LocalFromJulianDay(double julianDayUt, double utcOffsetHours);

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
