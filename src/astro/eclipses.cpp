#include "astro/eclipses.h"

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/natal_file/text_fields.h"

namespace orbidex::astro {

namespace {

constexpr std::array<std::string_view, 5> kKindNames = {"Total", "Annular", "Hybrid", "Partial",
                                                        "Penumbral"};

ClockMoment MomentOf(const LocalClock& clock, double julianDayUt) {
  ClockMoment m;
  m.moment = PlannerTimeOf(clock, julianDayUt, &m.utcOffset);
  return m;
}

EclipseKind KindOfFlags(int flags) {
  if (flags & SE_ECL_TOTAL) return EclipseKind::kTotal;
  if (flags & SE_ECL_ANNULAR) return EclipseKind::kAnnular;
  if (flags & SE_ECL_ANNULAR_TOTAL) return EclipseKind::kHybrid;
  if (flags & SE_ECL_PENUMBRAL) return EclipseKind::kPenumbral;
  return EclipseKind::kPartial;
}

bool Failed(const char* message, std::string& error) {
  error = message[0] ? message : "the ephemeris cannot find the eclipses of this period";
  return false;
}

// How a solar eclipse looks from the place: the library's next eclipse
// seen from there is this one when its local greatest comes within a day
// of the global one.
bool SolarSeen(Eclipse& e, double greatest, double* geo, const LocalClock& clock,
               std::string& error) {
  double when[10] = {};
  double attr[20] = {};
  char message[AS_MAXCH] = {};
  const int flags =
      swe_sol_eclipse_when_loc(greatest - 1.0, SEFLG_SWIEPH, geo, when, attr, 0, message);
  if (flags < 0) return Failed(message, error);
  if (!(flags & SE_ECL_VISIBLE) || std::abs(when[0] - greatest) > 1.0) return true;
  e.visible = true;
  // While the Sun is down the eclipse is not seen: the library gives the
  // sunrise or sunset that cuts it off.
  double begins = when[1];
  double ends = when[4];
  if (when[5] > begins && when[5] < ends) begins = when[5];
  if (when[6] > begins && when[6] < ends) ends = when[6];
  e.begins = MomentOf(clock, begins);
  e.maximum = MomentOf(clock, std::clamp(when[0], begins, ends));
  e.ends = MomentOf(clock, ends);
  e.obscuration = std::clamp(attr[2], 0.0, 1.0);
  return true;
}

bool Longitude(double julianDayUt, int body, double& longitude, std::string& error) {
  BodyPosition p;
  if (!BodyAt(julianDayUt, body, p, &error)) return false;
  longitude = p.longitude;
  return true;
}

}  // namespace

std::string_view EclipseKindName(EclipseKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

bool EclipseKindFromName(std::string_view name, EclipseKind& kind) {
  const auto found = std::find(kKindNames.begin(), kKindNames.end(), name);
  if (found == kKindNames.end()) return false;
  kind = static_cast<EclipseKind>(found - kKindNames.begin());
  return true;
}

bool SearchEclipses(double fromJd, double toJd, EclipseSearch& search, std::string& error) {
  InitEphemeris();
  search = {fromJd, toJd, {}};
  char message[AS_MAXCH] = {};
  // A search finds the eclipse of the first lunation after the instant it
  // starts from; which it finds does not depend on that instant, so one
  // search serves every stretch within it.
  for (const bool solar : {true, false}) {
    for (double from = fromJd;;) {
      double when[10] = {};
      const int flags = solar ? swe_sol_eclipse_when_glob(from, SEFLG_SWIEPH, 0, when, 0, message)
                              : swe_lun_eclipse_when(from, SEFLG_SWIEPH, 0, when, 0, message);
      if (flags < 0) return Failed(message, error);
      if (when[0] >= toJd) break;
      search.found.push_back({solar, flags, when[0]});
      from = when[0] + 1.0;
    }
  }
  return true;
}

bool FindEclipses(double startJd, double endJd, double latitude, double longitude,
                  const LocalClock& clock, std::vector<Eclipse>& eclipses, std::string& error,
                  const EclipseSearch* searched) {
  InitEphemeris();
  eclipses.clear();
  // A search starts a little before the period, so that an eclipse right
  // at its start is not passed over.
  EclipseSearch own;
  if (!searched || searched->from > startJd - 1.0 || searched->to < endJd) {
    if (!SearchEclipses(startJd - 1.0, endJd, own, error)) return false;
    searched = &own;
  }
  double geo[3] = {longitude, latitude, 0};
  char message[AS_MAXCH] = {};
  // What each kind of eclipse has: a solar one's magnitude where it is
  // greatest and how it looks from the place, a lunar one's magnitude and
  // whether the Moon is up there.
  const auto solarDescribe = [&](double at, Eclipse& e) {
    double where[10] = {};
    double attr[20] = {};
    if (swe_sol_eclipse_where(at, SEFLG_SWIEPH, where, attr, message) < 0)
      return Failed(message, error);
    e.magnitude = RoundMicro(attr[0]);
    if (!Longitude(at, kSun, e.longitude, error) || !SolarSeen(e, at, geo, clock, error))
      return false;
    e.obscuration = RoundMicro(e.obscuration);
    return true;
  };
  const auto lunarDescribe = [&](double at, Eclipse& e) {
    double attr[20] = {};
    if (swe_lun_eclipse_how(at, SEFLG_SWIEPH, geo, attr, message) < 0)
      return Failed(message, error);
    e.magnitude = RoundMicro(e.kind == EclipseKind::kPenumbral ? attr[1] : attr[0]);
    // The Moon's apparent altitude at the place, refraction included.
    e.visible = attr[6] > 0;
    return Longitude(at, kMoon, e.longitude, error);
  };
  std::vector<std::pair<double, Eclipse>> found;
  for (const EclipseSearch::Found& f : searched->found) {
    if (f.greatest < startJd || f.greatest >= endJd) continue;
    Eclipse e;
    e.solar = f.solar;
    e.kind = KindOfFlags(f.flags);
    e.greatest = MomentOf(clock, f.greatest);
    if (!(f.solar ? solarDescribe(f.greatest, e) : lunarDescribe(f.greatest, e))) return false;
    e.longitude = NormalizeDegrees(RoundMicro(e.longitude));
    found.push_back({f.greatest, e});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) eclipses.push_back(f.second);
  return true;
}

}  // namespace orbidex::astro
