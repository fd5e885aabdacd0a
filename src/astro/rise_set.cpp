#include "astro/rise_set.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbidex::astro {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// The library's constants, so that the sky's places are the library's.
constexpr double kAstronomicalUnit = 1.49597870700e+11;  // metres
constexpr double kLightSpeed = 2.99792458e+8;            // metres a second
constexpr double kEarthRadius = 6378136.6;               // metres
constexpr double kEarthFlattening = 1.0 / 298.25642;
constexpr double kEarthTurning = 7.2921151467e-5 * 86400;  // radians a day
constexpr double kSunDiameter = 1392000000.0;              // metres
constexpr double kMoonDiameter = 3475000.0;
constexpr double kLapseRate = 0.0065;  // kelvin a metre, for refraction
// The library's fast way serves the Moon up to this latitude, the Sun to
// the next; beyond them it searches in its slow way.
constexpr double kMoonFastLatitude = 60;
constexpr double kSunFastLatitude = 65;

constexpr double kSampleStep = 0.25;  // days
constexpr int kSamplePoints = 6;

// The next rising or setting after from; false when there is none soon
// (the body stays on one side of the horizon).
bool Next(int body, int which, double from, double* geo, double& at, bool& none,
          std::string& error) {
  char message[AS_MAXCH] = {};
  double when[10] = {};
  const int r = swe_rise_trans(from, body, nullptr, SEFLG_SWIEPH, which, geo, 0, 0, when, message);
  if (r == -1) {
    error = message[0] ? message : "the ephemeris cannot find the rising and setting";
    return false;
  }
  none = r == -2;
  at = when[0];
  return true;
}

// The body's apparent altitude, refraction included.
double Altitude(int body, double at, double* geo) {
  char message[AS_MAXCH] = {};
  double values[6] = {};
  swe_calc_ut(at, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL, values, message);
  double horizon[3] = {};
  swe_azalt(at, SE_EQU2HOR, geo, 0, 0, values, horizon);
  return horizon[2];
}

// The Earth's rotation angle in degrees, not reduced.
double RotationDegrees(double julianDayUt) {
  return (0.7790572732640 + 1.00273781191135448 * (julianDayUt - 2451545.0)) * 360;
}

double Wrapped(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

// The true altitude of a place of the sky from the sidereal time at the
// place, as the library's horizon conversion gives it.
double TrueAltitude(double rightAscension, double declination, double localSidereal,
                    double latitude) {
  double x[3] = {swe_degnorm(swe_degnorm(rightAscension - localSidereal) - 90), declination, 1};
  swe_cotrans(x, x, 90 - latitude);
  return x[1];
}

// The refraction at the horizon the library's fast way allows for.
double HorizonRefraction() {
  static const double refraction = [] {
    double values[20] = {};
    swe_refrac_extended(0.000001, 0, 1013.25, 0, kLapseRate, SE_APP_TO_TRUE, values);
    return values[1] - values[0];
  }();
  return refraction;
}

// A rising or setting as the library's fast way finds it, step by step
// with the sky's places: the meridian distance at the start and the arc of
// the day give a first guess, which a few corrections on the altitude
// bring to the horizon. Nothing when a step comes near one of the
// library's turns, where the two could part. margin: how far (days) the
// library's instant may lie from the one given.
struct Estimate {
  bool found = false;
  double at = 0;
  double margin = 0;
};

Estimate FastRiseOrSet(const HorizonSky& sky, int body, double from, bool rising, double latitude,
                       double longitude) {
  const int corrections = body == kMoon ? 4 : 2;
  const double diameter = body == kMoon ? kMoonDiameter : kSunDiameter;
  const double facing = rising ? 1 : -1;
  const double refraction = HorizonRefraction();
  double start = from;
  bool again = false;
  for (;;) {
    if (!sky.Covers(start)) return {};
    const HorizonSky::Place p = sky.PlaceAt(body, start, latitude, longitude);
    double arc = -std::tan(latitude * kDegree) * std::tan(p.declination * kDegree);
    if (std::abs(std::abs(arc) - 1) < 1e-7) return {};
    arc = arc >= 1 ? 10 : arc <= -1 ? 180 : std::acos(arc) / kDegree;
    const double localSidereal = swe_degnorm(sky.SiderealDegrees(start) + longitude);
    const double meridian = swe_degnorm(p.rightAscension - localSidereal);
    double distance = swe_degnorm(meridian - swe_degnorm(arc * facing));
    if (std::abs(distance - 358) < 1e-5) return {};
    if (distance > 358) distance -= 360;
    double at = start + distance / 360;
    double rate = 0;
    for (int i = 0; i < corrections; ++i) {
      if (!sky.Covers(at) || !sky.Covers(at + 0.001)) return {};
      const HorizonSky::Place q = sky.PlaceAt(body, at, latitude, longitude);
      const double radius =
          std::asin(diameter / 2.0 / kAstronomicalUnit / q.distance) / kDegree + refraction;
      const double now = TrueAltitude(q.rightAscension, q.declination,
                                      swe_degnorm(sky.SiderealDegrees(at) + longitude), latitude);
      const double later =
          TrueAltitude(q.rightAscension, q.declination,
                       swe_degnorm(sky.SiderealDegrees(at + 0.001) + longitude), latitude);
      double step = (now + radius) / (later - now) / 1000.0;
      rate = std::abs(later - now) * 1000;
      if (std::abs(std::abs(step) - 0.1) < 1e-6) return {};
      step = std::clamp(step, -0.1, 0.1);
      at -= step;
    }
    // The sky's places are the library's to a few thousandths of an arc
    // second: thirty times that over the altitude's rate, and never under
    // a twentieth of a second.
    const double margin = std::max(0.05 / 86400, 3e-5 / std::max(rate, 1e-9));
    if (at < from && !again) {
      if (from - at < margin) return {};
      start += 0.5;
      again = true;
      continue;
    }
    if (!again && at - from < margin) return {};
    return {true, at, margin};
  }
}

// The instant of a rising or setting: from the sky when every instant the
// library could give rounds to the same planner time and falls on the same
// side of the day's end, else from the library.
bool Event(int body, int which, double startJd, double endJd, double* geo, const LocalClock& clock,
           const HorizonSky* sky, double& at, bool& none, std::string& error) {
  if (sky && std::abs(geo[1]) <= (body == kMoon ? kMoonFastLatitude : kSunFastLatitude)) {
    const Estimate e = FastRiseOrSet(*sky, body, startJd, which == SE_CALC_RISE, geo[1], geo[0]);
    if (e.found) {
      const double early = e.at - e.margin;
      const double late = e.at + e.margin;
      bool same = (early < endJd) == (late < endJd);
      if (same && early < endJd) {
        double earlyOffset = 0;
        double lateOffset = 0;
        same =
            PlannerTimeOf(clock, early, &earlyOffset) == PlannerTimeOf(clock, late, &lateOffset) &&
            earlyOffset == lateOffset;
      }
      if (same) {
        at = e.at;
        none = false;
        return true;
      }
    }
  }
  return Next(body, which, startJd, geo, at, none, error);
}

}  // namespace

void HorizonSky::Sample(double fromJd, double toJd) {
  InitEphemeris();
  samples_.clear();
  first_ = fromJd;
  const auto count = static_cast<std::size_t>(std::ceil((toJd - fromJd) / kSampleStep)) + 1;
  if (count < kSamplePoints) return;
  std::vector<Sampled> samples(count);
  char message[AS_MAXCH] = {};
  for (std::size_t k = 0; k < count; ++k) {
    const double t = fromJd + static_cast<double>(k) * kSampleStep;
    Sampled& s = samples[k];
    double x[6] = {};
    // Light-time and the frame of the date, aberration left to the place.
    for (const int body : {kSun, kMoon}) {
      if (swe_calc_ut(t, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_NOABERR, x,
                      message) < 0)
        return;
      s.body[static_cast<std::size_t>(body == kMoon)] = {x[0], x[1], x[2]};
    }
    if (swe_calc_ut(t, SE_EARTH,
                    SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_BARYCTR | SEFLG_SPEED, x,
                    message) < 0)
      return;
    s.earthVelocity = {x[3], x[4], x[5]};
    s.apparentSidereal = Wrapped(swe_sidtime(t) * 15 - RotationDegrees(t));
    s.meanSidereal = Wrapped(swe_sidtime0(t, 0, 0) * 15 - RotationDegrees(t));
    const double terrestrial = t + swe_deltat_ex(t, SEFLG_SWIEPH, message);
    if (swe_calc(terrestrial, SE_ECL_NUT, 0, x, message) < 0) return;
    s.meanObliquity = x[1] * kDegree;
    s.nutationLongitude = x[2] * kDegree;
    s.nutationObliquity = x[3] * kDegree;
  }
  samples_ = std::move(samples);
}

bool HorizonSky::Covers(double julianDayUt) const {
  if (samples_.empty()) return false;
  const double last = first_ + static_cast<double>(samples_.size() - 1) * kSampleStep;
  return julianDayUt >= first_ + 2 * kSampleStep && julianDayUt <= last - 2 * kSampleStep;
}

// Six samples about the instant, interpolated as one polynomial.
HorizonSky::Weights HorizonSky::WeightsAt(double julianDayUt) const {
  Weights w;
  const double u = (julianDayUt - first_) / kSampleStep;
  const auto last = static_cast<double>(samples_.size() - kSamplePoints);
  const double first = std::clamp(std::floor(u) - 2, 0.0, last);
  w.first = static_cast<std::size_t>(first);
  const double x = u - first;
  for (int j = 0; j < kSamplePoints; ++j) {
    double value = 1;
    double rate = 0;
    for (int k = 0; k < kSamplePoints; ++k) {
      if (k == j) continue;
      const double factor = (x - k) / (j - k);
      rate = rate * factor + value / (j - k) / kSampleStep;
      value *= factor;
    }
    w.value[static_cast<std::size_t>(j)] = value;
    w.rate[static_cast<std::size_t>(j)] = rate;
  }
  return w;
}

double HorizonSky::SiderealDegrees(double julianDayUt) const {
  const Weights w = WeightsAt(julianDayUt);
  double sum = 0;
  for (std::size_t j = 0; j < kSamplePoints; ++j)
    sum += w.value[j] * samples_[w.first + j].apparentSidereal;
  return RotationDegrees(julianDayUt) + sum;
}

HorizonSky::Place HorizonSky::PlaceAt(int body, double julianDayUt, double latitude,
                                      double longitude) const {
  const Weights w = WeightsAt(julianDayUt);
  const auto b = static_cast<std::size_t>(body == kMoon);
  std::array<double, 3> geo{};
  std::array<double, 3> geoRate{};
  std::array<double, 3> earth{};
  double meanSidereal = 0;
  double meanObliquity = 0;
  double nutationLongitude = 0;
  double nutationObliquity = 0;
  for (std::size_t j = 0; j < kSamplePoints; ++j) {
    const Sampled& s = samples_[w.first + j];
    for (std::size_t c = 0; c < 3; ++c) {
      geo[c] += w.value[j] * s.body[b][c];
      geoRate[c] += w.rate[j] * s.body[b][c];
      earth[c] += w.value[j] * s.earthVelocity[c];
    }
    meanSidereal += w.value[j] * s.meanSidereal;
    meanObliquity += w.value[j] * s.meanObliquity;
    nutationLongitude += w.value[j] * s.nutationLongitude;
    nutationObliquity += w.value[j] * s.nutationObliquity;
  }

  // The observer on the Earth's ellipsoid at the mean sidereal time, in the
  // mean equator of the date, and turning with the Earth.
  const double cosLat = std::cos(latitude * kDegree);
  const double sinLat = std::sin(latitude * kDegree);
  const double polar = (1 - kEarthFlattening) * (1 - kEarthFlattening);
  const double cc = 1 / std::sqrt(cosLat * cosLat + polar * sinLat * sinLat);
  const double angle = (longitude + RotationDegrees(julianDayUt) + meanSidereal) * kDegree;
  const std::array<double, 3> mean = {
      kEarthRadius * cc * cosLat * std::cos(angle) / kAstronomicalUnit,
      kEarthRadius * cc * cosLat * std::sin(angle) / kAstronomicalUnit,
      kEarthRadius * polar * cc * sinLat / kAstronomicalUnit};
  const std::array<double, 3> meanVelocity = {-kEarthTurning * mean[1], kEarthTurning * mean[0], 0};
  // Nutation to the true equator of the date, as the library's matrix does.
  const double sp = std::sin(nutationLongitude);
  const double cp = std::cos(nutationLongitude);
  const double se0 = std::sin(meanObliquity);
  const double ce0 = std::cos(meanObliquity);
  const double se = std::sin(meanObliquity + nutationObliquity);
  const double ce = std::cos(meanObliquity + nutationObliquity);
  const double m[3][3] = {{cp, sp * ce, sp * se},
                          {-sp * ce0, cp * ce * ce0 + se * se0, cp * se * ce0 - ce * se0},
                          {-sp * se0, cp * ce * se0 - se * ce0, cp * se * se0 + ce * ce0}};
  std::array<double, 3> x{};
  std::array<double, 3> v{};
  for (std::size_t c = 0; c < 3; ++c) {
    const double observer = m[0][c] * mean[0] + m[1][c] * mean[1] + m[2][c] * mean[2];
    const double turning =
        m[0][c] * meanVelocity[0] + m[1][c] * meanVelocity[1] + m[2][c] * meanVelocity[2];
    x[c] = geo[c] - observer;
    v[c] = (earth[c] + turning) / 24 / 3600 / kLightSpeed * kAstronomicalUnit;
  }
  const auto length = [](const std::array<double, 3>& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  };
  // The light leaves the body a little later for the nearer observer.
  const double lightTime = (length(geo) - length(x)) * kAstronomicalUnit / kLightSpeed / 86400.0;
  for (std::size_t c = 0; c < 3; ++c) x[c] += (earth[c] + geoRate[c]) * lightTime;
  // Aberration with the observer's velocity, the library's formula.
  const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double ru = length(x);
  const double b1 = std::sqrt(1 - v2);
  const double f1 = (x[0] * v[0] + x[1] * v[1] + x[2] * v[2]) / ru;
  const double f2 = 1.0 + f1 / (1.0 + b1);
  for (std::size_t c = 0; c < 3; ++c) x[c] = (b1 * x[c] + f2 * ru * v[c]) / (1.0 + f1);

  Place p;
  p.distance = length(x);
  p.rightAscension = std::atan2(x[1], x[0]) / kDegree;
  if (p.rightAscension < 0) p.rightAscension += 360;
  p.declination = std::asin(x[2] / p.distance) / kDegree;
  return p;
}

bool HorizonSkyServes(double latitude) { return std::abs(latitude) <= kMoonFastLatitude; }

bool RiseAndSet(int body, double startJd, double endJd, double latitude, double longitude,
                const LocalClock& clock, RiseSet& result, std::string& error,
                const HorizonSky* sky) {
  InitEphemeris();
  result = RiseSet{};
  double geo[3] = {longitude, latitude, 0};
  double rise = 0;
  double set = 0;
  bool noRise = false;
  bool noSet = false;
  if (!Event(body, SE_CALC_RISE, startJd, endJd, geo, clock, sky, rise, noRise, error) ||
      !Event(body, SE_CALC_SET, startJd, endJd, geo, clock, sky, set, noSet, error))
    return false;
  result.rises = !noRise && rise < endJd;
  result.sets = !noSet && set < endJd;
  if (result.rises) result.rise.moment = PlannerTimeOf(clock, rise, &result.rise.utcOffset);
  if (result.sets) result.set.moment = PlannerTimeOf(clock, set, &result.set.utcOffset);
  if (!result.rises && !result.sets) {
    // Neither in the day: above or below the horizon all of it.
    result.horizon = Altitude(body, 0.5 * (startJd + endJd), geo) > 0 ? Horizon::kUpAllDay
                                                                      : Horizon::kDownAllDay;
  }
  return true;
}

}  // namespace orbidex::astro
