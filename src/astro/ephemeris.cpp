#include "astro/ephemeris.h"

#include <swephexp.h>

#include <cmath>

namespace orbidex::astro {

namespace {

constexpr std::array<std::string_view, kBodyCount> kBodyNames = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};

constexpr std::array<std::string_view, 12> kSignNames = {
    "Aries", "Taurus",  "Gemini",      "Cancer",    "Leo",      "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// Julian day of 1970-01-01 00:00 UT, day number 0.
constexpr double kJulianDayOfEpoch = 2440587.5;

bool ephemerisReady = false;
EphemerisSource lastSource = EphemerisSource::kDataFiles;
bool sourceKnown = false;

std::int32_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(q);
}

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
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0) d = 0.0;  // -1e-18 + 360 rounds to 360
  return d;
}

double SignedAngle(double degrees) {
  double d = NormalizeDegrees(degrees);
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
  if (total >= 30 * 60) total = 30 * 60 - 1;
  if (total < 0) total = 0;
  degrees = total / 60;
  minutes = total % 60;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return day >= 1 && day <= DaysInMonth(year, month);
}

std::int32_t DayNumber(const CivilDate& date) {
  // Days from the civil calendar, counted in 400-year eras from 0000-03-01 so
  // that the leap day is the last day of each year of the count.
  const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month;
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int32_t>(era * 146097 + dayOfEra - 719468);
}

CivilDate DateFromDayNumber(std::int32_t dayNumber) {
  const std::int64_t z = static_cast<std::int64_t>(dayNumber) + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

CivilDate AddDays(const CivilDate& date, int days) {
  return DateFromDayNumber(DayNumber(date) + days);
}

double JulianDayUt(const LocalDateTime& local, double utcOffsetHours) {
  const double days = DayNumber({local.year, local.month, local.day});
  const double hours = local.hour + local.minute / 60.0 + local.second / 3600.0 - utcOffsetHours;
  return kJulianDayOfEpoch + days + hours / 24.0;
}

LocalDateTime LocalFromJulianDay(double julianDayUt, double utcOffsetHours) {
  // Count in milliseconds so that a time written to the minute comes back to
  // the minute and not a hair before it.
  const double localDays = julianDayUt - kJulianDayOfEpoch + utcOffsetHours / 24.0;
  const auto millis = static_cast<std::int64_t>(std::llround(localDays * 86'400'000.0));
  const std::int32_t dayNumber = FloorDiv(millis, 86'400'000);
  const std::int64_t ofDay = millis - static_cast<std::int64_t>(dayNumber) * 86'400'000;
  const CivilDate date = DateFromDayNumber(dayNumber);
  LocalDateTime local;
  local.year = date.year;
  local.month = date.month;
  local.day = date.day;
  local.hour = static_cast<int>(ofDay / 3'600'000);
  local.minute = static_cast<int>(ofDay / 60'000 % 60);
  local.second = static_cast<double>(ofDay % 60'000) / 1000.0;
  return local;
}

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
  if (body < 0 || body >= kBodyCount) {
    if (error) *error = "no such body";
    return false;
  }
  InitEphemeris();
  double values[6] = {};
  char message[AS_MAXCH] = {};
  // Body numbers 0..9 are the library's own SE_SUN..SE_PLUTO.
  const int32 flags = swe_calc_ut(julianDayUt, body, SEFLG_SWIEPH | SEFLG_SPEED, values, message);
  if (flags < 0) {
    if (error) *error = message[0] ? message : "the ephemeris cannot compute this date";
    return false;
  }
  lastSource = (flags & SEFLG_SWIEPH) ? EphemerisSource::kDataFiles : EphemerisSource::kBuiltIn;
  sourceKnown = true;
  position.longitude = NormalizeDegrees(values[0]);
  position.speed = values[3];
  return true;
}

bool AllBodiesAt(double julianDayUt, std::array<BodyPosition, kBodyCount>& positions,
                 std::string* error) {
  for (int b = 0; b < kBodyCount; ++b)
    if (!BodyAt(julianDayUt, b, positions[static_cast<std::size_t>(b)], error)) return false;
  return true;
}

EphemerisSource CurrentEphemerisSource() {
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
  double cusps[13] = {};
  double angles[10] = {};
  bool placidus = std::fabs(latitude) < PlacidusLatitudeLimit(julianDayUt) &&
                  swe_houses(julianDayUt, latitude, longitude, 'P', cusps, angles) >= 0;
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
    const double width = NormalizeDegrees(cusps[(h + 1) % 12] - from);
    if (NormalizeDegrees(lon - from) < width) return static_cast<int>(h) + 1;
  }
  return 1;  // only for cusps that do not go round the circle
}

}  // namespace orbidex::astro
