#include "astro/planner_positions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "astro/angle_crossings.h"
#include "astro/eclipses.h"
#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "astro/rise_set.h"

namespace orbidex::astro {

namespace {

// Bisection stops below a second, as the person's events do (kSecond), so
// that one instant found by both rounds to the same minute.
constexpr double kTimeResolution = kSecond;

// The ten bodies and, last, the Moon's true node.
using Positions = std::array<BodyPosition, kBodyCount + 1>;

bool SkyAt(double julianDayUt, Positions& p, std::string* error) {
  for (int b = 0; b < kBodyCount; ++b)
    if (!BodyAt(julianDayUt, b, p[static_cast<std::size_t>(b)], error)) return false;
  return TrueNodeAt(julianDayUt, p[kTrueNode], error);
}

double Elongation(const Positions& p) {
  return NormalizeDegrees(p[kMoon].longitude - p[kSun].longitude);
}

// Finds the events between two instants of one day; positions at the ends
// are known, the rest are computed as the bisection needs them.
class EventSearch {
 public:
  // An event found at a Julian day, before it is put in order.
  struct Found {
    double at;
    SkyEvent event;
  };

  EventSearch(const CivilDate& date, const LocalClock& clock, std::vector<Found>& found)
      : date_(date), clock_(clock), found_(found) {}

  bool Run(double ta, const Positions& pa, double tb, const Positions& pb) {
    for (int b = 0; b <= kTrueNode; ++b) {
      const auto i = static_cast<std::size_t>(b);
      BodyPosition a = pa[i];
      BodyPosition z = pb[i];
      double from = ta;
      // The Sun and the Moon never turn; for the others a station splits the
      // interval into two stretches of one-way motion. The node's turns are
      // wobbles of its mean motion, not stations to list.
      if (b >= kMercury && (a.speed < 0) != (z.speed < 0)) {
        const bool turnsRetrograde = z.speed < 0;
        const double ts = FirstTrue(
            ta, tb, [&](double t) { return (Position(t, b).speed < 0) == turnsRetrograde; });
        if (b != kTrueNode) Add(ts, {0, EventKind::kStation, b, 0, 0, turnsRetrograde});
        const BodyPosition atStation = Position(ts, b);
        Ingress(b, from, a, ts, atStation);
        from = ts;
        a = atStation;
      }
      Ingress(b, from, a, tb, z);
    }
    Quarter(ta, pa, tb, pb);
    return error_.empty();
  }

  const std::string& Error() const { return error_; }

 private:
  BodyPosition Position(double t, int body) {
    BodyPosition p;
    const bool ok = body == kTrueNode ? TrueNodeAt(t, p, &error_) : BodyAt(t, body, p, &error_);
    if (!ok && error_.empty()) error_ = "ephemeris failure";
    return p;
  }

  // The earliest instant in (ta, tb] where crossed turns true, given that it
  // is false at ta and true at tb.
  static double FirstTrue(double ta, double tb, const std::function<bool(double)>& crossed) {
    while (tb - ta >= kTimeResolution) {
      const double mid = 0.5 * (ta + tb);
      if (crossed(mid))
        tb = mid;
      else
        ta = mid;
    }
    return 0.5 * (ta + tb);
  }

  void Add(double t, SkyEvent event) {
    const ClockReading reading = clock_.At(t);
    const int minute = (DayNumber(reading.date) - DayNumber(date_)) * 1440 + reading.minuteOfDay;
    // An event in the last half minute of the day stays on its day.
    event.minuteOfDay = std::clamp(minute, 0, 1439);
    event.utcOffset = RoundToMinute(reading.utcOffset);
    found_.push_back({t, event});
  }

  // Motion between ta and tb goes one way, so the body crosses at most the
  // one boundary between the signs at the two ends.
  void Ingress(int body, double ta, const BodyPosition& a, double tb, const BodyPosition& z) {
    const int from = SignOfLongitude(a.longitude);
    if (from == SignOfLongitude(z.longitude)) return;
    const bool forward = SignedAngle(z.longitude - a.longitude) > 0;
    const double boundary = NormalizeDegrees(30.0 * (forward ? from : from - 1));
    const double t = FirstTrue(ta, tb, [&](double when) {
      const double beyond = SignedAngle(Position(when, body).longitude - boundary);
      return forward ? beyond >= 0 : beyond < 0;
    });
    const int entered = forward ? from % 12 + 1 : (from == 1 ? 12 : from - 1);
    Add(t, {0, EventKind::kIngress, body, entered, 0, false});
  }

  // The Moon's elongation from the Sun only grows, by about 6 degrees in half
  // a day, so at most one quarter falls between ta and tb.
  void Quarter(double ta, const Positions& pa, double tb, const Positions& pb) {
    const double ea = Elongation(pa);
    const double travel = NormalizeDegrees(Elongation(pb) - ea);
    const int next = static_cast<int>(std::floor(ea / 90.0)) + 1;
    const double needed = next * 90.0 - ea;
    if (needed > travel) return;
    const double t = FirstTrue(ta, tb, [&](double when) {
      const double sun = Position(when, kSun).longitude;
      const double moon = Position(when, kMoon).longitude;
      return NormalizeDegrees(NormalizeDegrees(moon - sun) - ea) >= needed;
    });
    SkyEvent event{0, EventKind::kPhase, kMoon, 0, next % 4, false};
    event.longitude = NormalizeDegrees(RoundMicro(Position(t, kMoon).longitude));
    Add(t, event);
  }

  CivilDate date_;
  const LocalClock& clock_;
  std::vector<Found>& found_;
  std::string error_;
};

}  // namespace

PlannerPositions PositionsHeading(const NatalDetails& details, const LocalClock& clock) {
  PlannerPositions result;
  result.baseName = details.baseName;
  result.plannerSize = details.plannerSize;
  result.plannerMonth = details.plannerMonth;
  result.plannerYear = details.plannerYear;
  // Kept as the file holds them, so that the file reads back equal.
  result.useLatitude = RoundMicro(details.useLatitude);
  result.useLongitude = RoundMicro(details.useLongitude);
  result.useUtcOffset = RoundToMinute(details.useUtcOffset);
  result.useZone = PositionsZoneName(details);
  result.followsZone = clock.followsZone();
  return result;
}

bool ComputePlannerPositions(const NatalDetails& details, const LocalClock& clock,
                             PlannerPositions& positions, std::string& error) {
  error = ValidateNatalDetails(details);
  if (!error.empty()) return false;
  PlannerPositions result = PositionsHeading(details, clock);
  if (!ComputePeriodDays(details.plannerMonth, details.plannerYear, clock, result.days, error) ||
      !AddPlaceOfUse(clock, result, error))
    return false;
  positions = std::move(result);
  return true;
}

bool ComputePeriodDays(int plannerMonth, int plannerYear, const LocalClock& clock,
                       std::vector<DayPositions>& days, std::string& error) {
  const int count = PeriodDayCount(plannerMonth, plannerYear);
  const CivilDate first{plannerYear, plannerMonth == 0 ? 1 : plannerMonth, 1};
  std::vector<DayPositions> result;

  // Each day is looked at three times: its midnight, its noon and the next
  // midnight of the local clock (a day of a clock change is shorter or
  // longer than 24 hours).
  Positions dayStart;
  double startJd = clock.InstantOf(first, 0);
  if (!SkyAt(startJd, dayStart, &error)) return false;
  result.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const CivilDate date = AddDays(first, k);
    const double noonJd = clock.InstantOf(date, 12 * 60);
    const double endJd = clock.InstantOf(AddDays(first, k + 1), 0);
    Positions noon;
    Positions dayEnd;
    if (!SkyAt(noonJd, noon, &error) || !SkyAt(endJd, dayEnd, &error)) return false;

    DayPositions day;
    day.date = date;
    for (std::size_t b = 0; b < kBodyCount; ++b) {
      BodyDay& body = day.bodies[b];
      body.longitude = NormalizeDegrees(RoundMicro(noon[b].longitude));
      body.speed = RoundMicro(noon[b].speed);
      body.sign = SignOfLongitude(body.longitude);
      body.retrograde = body.speed < 0;
    }
    day.node = {NormalizeDegrees(RoundMicro(noon[kTrueNode].longitude)),
                RoundMicro(noon[kTrueNode].speed), 0, false};
    day.node.sign = SignOfLongitude(day.node.longitude);
    day.node.retrograde = day.node.speed < 0;
    day.moonPhaseAngle = NormalizeDegrees(RoundMicro(Elongation(noon)));
    const ClockReading atNoon = clock.At(noonJd);
    day.utcOffset = RoundToMinute(atNoon.utcOffset);
    day.zoneAbbreviation = atNoon.abbreviation;
    day.clockChanges = clock.ChangesOn(date, startJd, endJd);
    for (ClockChange& change : day.clockChanges) {
      change.offsetBefore = RoundToMinute(change.offsetBefore);
      change.offsetAfter = RoundToMinute(change.offsetAfter);
    }

    std::vector<EventSearch::Found> found;
    EventSearch search(date, clock, found);
    if (!search.Run(startJd, dayStart, noonJd, noon) || !search.Run(noonJd, noon, endJd, dayEnd)) {
      error = search.Error();
      return false;
    }
    // In order of time: on the day the clocks go back, the clock times of
    // the repeated hour come twice.
    std::stable_sort(
        found.begin(), found.end(),
        [](const EventSearch::Found& a, const EventSearch::Found& b) { return a.at < b.at; });
    for (const EventSearch::Found& f : found) day.events.push_back(f.event);
    day.moonPhaseName = std::string(PhaseNameOfAngle(day.moonPhaseAngle));
    for (const SkyEvent& event : day.events)
      if (event.kind == EventKind::kPhase)
        day.moonPhaseName = std::string(QuarterName(event.quarter));

    result.push_back(std::move(day));
    startJd = endJd;
    dayStart = dayEnd;
  }
  days = std::move(result);
  return true;
}

PeriodSky SamplePeriodSky(int plannerMonth, int plannerYear) {
  const CivilDate first{plannerYear, plannerMonth == 0 ? 1 : plannerMonth, 1};
  const CivilDate end = AddDays(first, PeriodDayCount(plannerMonth, plannerYear));
  const double firstJd = JulianDayUt({first.year, first.month, first.day, 0, 0, 0}, 0);
  const double endJd = JulianDayUt({end.year, end.month, end.day, 0, 0, 0}, 0);
  // Every clock's days lie within a day of the UT dates; a rising's search
  // runs on into the next day, an eclipse's starts the day before.
  PeriodSky sky;
  sky.horizon.Sample(firstJd - 3, endJd + 3);
  // Where the search fails, each person's own says why.
  if (std::string ignored; !SearchEclipses(firstJd - 2, endJd + 1, sky.eclipses, ignored))
    sky.eclipses = {};
  return sky;
}

bool AddPlaceOfUse(const LocalClock& clock, PlannerPositions& positions, std::string& error,
                   const PeriodSky* shared) {
  positions.eclipses.clear();
  if (positions.days.empty()) return true;
  const double lat = positions.useLatitude;
  const double lon = positions.useLongitude;
  const double startJd = clock.InstantOf(positions.days.front().date, 0);
  const double endJd = clock.InstantOf(AddDays(positions.days.back().date, 1), 0);
  // Alone, the days sample their sky only where it serves both bodies:
  // for the Sun alone the sampling costs more than it saves.
  HorizonSky own;
  const HorizonSky* sky = shared ? &shared->horizon : nullptr;
  if (!sky && HorizonSkyServes(lat)) {
    own.Sample(startJd - 1, endJd + 2);
    sky = &own;
  }
  for (DayPositions& day : positions.days) {
    const double dayStart = clock.InstantOf(day.date, 0);
    const double dayEnd = clock.InstantOf(AddDays(day.date, 1), 0);
    if (!RiseAndSet(kSun, dayStart, dayEnd, lat, lon, clock, day.sun, error, sky) ||
        !RiseAndSet(kMoon, dayStart, dayEnd, lat, lon, clock, day.moon, error, sky))
      return false;
  }
  return FindEclipses(startJd, endJd, lat, lon, clock, positions.eclipses, error,
                      shared ? &shared->eclipses : nullptr);
}

}  // namespace orbidex::astro
