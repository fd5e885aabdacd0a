#include "astro/rise_set.h"

#include <swephexp.h>

namespace orbidex::astro {

namespace {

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

}  // namespace

bool RiseAndSet(int body, double startJd, double endJd, double latitude, double longitude,
                const LocalClock& clock, RiseSet& result, std::string& error) {
  InitEphemeris();
  result = RiseSet{};
  double geo[3] = {longitude, latitude, 0};
  double rise = 0;
  double set = 0;
  bool noRise = false;
  bool noSet = false;
  if (!Next(body, SE_CALC_RISE, startJd, geo, rise, noRise, error) ||
      !Next(body, SE_CALC_SET, startJd, geo, set, noSet, error))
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
