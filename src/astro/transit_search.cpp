#include "astro/transit_search.h"

#include <algorithm>
#include <cmath>

#include "astro/planner_time.h"

namespace orbidex::astro {

namespace {

constexpr std::array<AspectAngle, 8> kAngles = {{
    {AspectKind::kConjunction, 0.0},
    {AspectKind::kSextile, 60.0},
    {AspectKind::kSextile, 300.0},
    {AspectKind::kSquare, 90.0},
    {AspectKind::kSquare, 270.0},
    {AspectKind::kTrine, 120.0},
    {AspectKind::kTrine, 240.0},
    {AspectKind::kOpposition, 180.0},
}};
constexpr std::size_t kAngleCount = kAngles.size();

// The grid every body is sampled on, and how many of its points each body
// skips: the Moon is looked at every half day, the inner bodies daily, Mars
// every two days, Jupiter and Saturn every four, the outer planets every
// eight, so that no body turns twice between two looks and the cubic
// guesses come within a second or so.
constexpr double kGridStep = 0.5;
constexpr std::array<long, kBodyCount> kStride = {2, 1, 2, 2, 4, 8, 8, 16, 16, 16};

// Two bodies are looked at as often as the slower one needs, but at least
// every two days when one of them is an inner body and daily with the Moon,
// which is then looked at every day, not every half day: its cubic guess
// still comes within a second and the other body needs no half-day looks.
long PairStride(int first, int second) {
  if (first == kMoon || second == kMoon) return 2;
  const long slower =
      std::max(kStride[static_cast<std::size_t>(first)], kStride[static_cast<std::size_t>(second)]);
  const long faster =
      std::min(kStride[static_cast<std::size_t>(first)], kStride[static_cast<std::size_t>(second)]);
  return faster <= 2 ? std::min(slower, 4L) : slower;
}

// How far around the period a body's passages are followed: longer than a
// passage through a 1 degree orb can last, retrograde loops and all.
constexpr std::array<double, kBodyCount> kPassageMargin = {5,   3,   60,  150, 250,
                                                           300, 400, 700, 900, 1400};
// Transits and aspects of the period with a day to spare; the Moon's three
// days, more than it ever stays in a sign.
constexpr double kEventMargin = 1.0;
constexpr double kMoonMargin = 3.0;

// The span the ephemeris files cover; passages are not followed beyond it.
double EphemerisFirst() { return JulianDayUt({kFirstYear, 1, 2, 0, 0, 0}, 0); }
double EphemerisLast() { return JulianDayUt({kLastYear, 12, 31, 0, 0, 0}, 0); }

struct Window {
  long from = 0;
  long to = 0;
  long stride = 1;
};

Window WindowOf(const EphemerisSamples& samples, double start, double end, double margin,
                long stride) {
  // Wide margins stop where the ephemeris does, the period's own days never.
  const double lo = std::max(start - margin, std::min(EphemerisFirst(), start - kMoonMargin));
  const double hi = std::min(end + margin, std::max(EphemerisLast(), end + kMoonMargin));
  return {samples.PointBefore(lo, stride), samples.PointAfter(hi, stride), stride};
}

// The grid points a natal search of the body looks at.
Window NatalWindow(const EphemerisSamples& samples, int body, double start, double end) {
  const auto b = static_cast<std::size_t>(body);
  return WindowOf(samples, start, end, body != kMoon ? kPassageMargin[b] : kMoonMargin, kStride[b]);
}

// What a value searched for in a body's longitude stands for.
struct Target {
  int point;
  std::size_t angle;  // into kAngles
  int edge;           // 0 the exact aspect, -1 and +1 the edges of the orb
};

// A natal point, its aspect and the exact hits and orb edges of one body.
class PassageTracker {
 public:
  PassageTracker(int body, int point, AspectKind kind, bool inOrbAtStart)
      : body_(body), point_(point), kind_(kind), inOrb_(inOrbAtStart) {
    if (inOrb_) Open(false, 0);
  }

  void Edge(int edge, bool forward, double t, std::vector<OrbPassage>& out) {
    const bool entering = (edge < 0) == forward;
    if (entering && !inOrb_) Open(true, t);
    if (!entering && inOrb_) Close(true, t, out);
    inOrb_ = entering;
  }

  void Exact(double t) {
    // An exact hit is within orb whatever the edges' rounding said.
    if (!inOrb_) Open(true, t);
    inOrb_ = true;
    current_.exact.push_back(t);
  }

  void Finish(std::vector<OrbPassage>& out) {
    if (inOrb_) Close(false, 0, out);
  }

 private:
  void Open(bool known, double t) { current_ = {body_, point_, kind_, known, t, false, 0, {}}; }

  void Close(bool known, double t, std::vector<OrbPassage>& out) {
    current_.untilKnown = known;
    current_.until = t;
    if (!current_.exact.empty()) out.push_back(current_);
    current_ = {};
  }

  int body_;
  int point_;
  AspectKind kind_;
  bool inOrb_;
  OrbPassage current_;
};

// With dayClock the orb edges are taken from their guesses where that
// gives the same day, and the Moon's sign changes are left to the period's
// own search.
bool NatalSearch(EphemerisSamples& samples, const NatalPoints& natal, int body, double start,
                 double end, TransitSearch& found, std::string& error,
                 const LocalClock* dayClock = nullptr) {
  const bool passages = body != kMoon;
  std::vector<double> values;
  std::vector<Target> targets;
  for (int p = 0; p < kNatalPointCount; ++p)
    for (std::size_t a = 0; a < kAngleCount; ++a)
      for (int edge : {0, -1, 1}) {
        if (edge != 0 && !passages) continue;
        values.push_back(NormalizeDegrees(natal[static_cast<std::size_t>(p)] + kAngles[a].angle +
                                          edge * kPassageOrb));
        targets.push_back({p, a, edge});
      }
  // The Moon's sign boundaries, for its void of course.
  const std::size_t signValues = values.size();
  if (body == kMoon && !dayClock)
    for (int s = 0; s < 12; ++s) values.push_back(30.0 * s);

  const Window w = NatalWindow(samples, body, start, end);
  GuessSuffices edgeGuess;
  if (dayClock)
    edgeGuess = [&](std::size_t value, double guess) {
      return value < signValues && targets[value].edge != 0 && EdgeGuessSuffices(*dayClock, guess);
    };
  std::vector<Crossing> crossings;
  if (!FindCrossings(samples, {body, -1}, w.from, w.to, w.stride, values, crossings, error,
                     edgeGuess))
    return false;

  // Whether the window opens inside an orb.
  BodyPosition first;
  if (!samples.At(body, w.from, first, error)) return false;
  std::vector<PassageTracker> trackers;
  if (passages)
    for (int p = 0; p < kNatalPointCount; ++p)
      for (std::size_t a = 0; a < kAngleCount; ++a) {
        const double exact = natal[static_cast<std::size_t>(p)] + kAngles[a].angle;
        const bool inOrb = std::fabs(SignedAngle(first.longitude - exact)) <= kPassageOrb;
        trackers.emplace_back(body, p, kAngles[a].kind, inOrb);
      }

  const double eventsFrom = start - kEventMargin;
  const double eventsTo = end + kEventMargin;
  for (const Crossing& c : crossings) {
    if (c.value >= signValues) {
      found.moonIngresses.push_back(c.julianDayUt);
      continue;
    }
    const Target& target = targets[c.value];
    if (passages) {
      PassageTracker& tracker =
          trackers[static_cast<std::size_t>(target.point) * kAngleCount + target.angle];
      if (target.edge == 0)
        tracker.Exact(c.julianDayUt);
      else
        tracker.Edge(target.edge, c.forward, c.julianDayUt, found.passages);
    }
    if (target.edge == 0 && c.julianDayUt >= eventsFrom && c.julianDayUt < eventsTo)
      found.transits.push_back({c.julianDayUt, body, target.point, kAngles[target.angle].kind});
  }
  for (PassageTracker& tracker : trackers) tracker.Finish(found.passages);
  return true;
}

bool PairSearch(EphemerisSamples& samples, int first, int second, double start, double end,
                TransitSearch& found, std::string& error) {
  std::vector<double> values;
  for (const AspectAngle& a : kAngles) values.push_back(a.angle);
  const bool moon = first == kMoon || second == kMoon;
  const long stride = PairStride(first, second);
  const double margin = moon ? kMoonMargin : kEventMargin;
  const Window w = WindowOf(samples, start - margin, end + margin, 0, stride);
  std::vector<Crossing> crossings;
  if (!FindCrossings(samples, {first, second}, w.from, w.to, w.stride, values, crossings, error))
    return false;
  for (const Crossing& c : crossings)
    found.aspects.push_back({c.julianDayUt, first, second, kAngles[c.value].kind});
  return true;
}

bool EarlierAspect(const ExactAspect& a, const ExactAspect& b) {
  return a.julianDayUt < b.julianDayUt;
}

}  // namespace

const std::array<AspectAngle, 8>& AspectAngles() { return kAngles; }

bool EdgeGuessSuffices(const LocalClock& clock, double guess) {
  double offsetBefore = 0;
  double offsetAfter = 0;
  const PlannerMoment before = PlannerTimeOf(clock, guess - kEdgeGuessMargin, &offsetBefore);
  const PlannerMoment after = PlannerTimeOf(clock, guess + kEdgeGuessMargin, &offsetAfter);
  return before.date == after.date && offsetBefore == offsetAfter;
}

PeriodTransits::PeriodTransits(double start, double end)
    : start_(start), end_(end), samples_(std::floor(start), kGridStep) {}

bool PeriodTransits::Prepare(std::string& error) {
  if (prepared_) return true;
  TransitSearch shared;
  for (int first = 0; first < kBodyCount; ++first)
    for (int second = first + 1; second < kBodyCount; ++second)
      if (!PairSearch(samples_, first, second, start_, end_, shared, error)) return false;
  std::stable_sort(shared.aspects.begin(), shared.aspects.end(), EarlierAspect);

  std::vector<double> signs;
  for (int s = 0; s < 12; ++s) signs.push_back(30.0 * s);
  const Window moon = NatalWindow(samples_, kMoon, start_, end_);
  std::vector<Crossing> crossings;
  if (!FindCrossings(samples_, {kMoon, -1}, moon.from, moon.to, moon.stride, signs, crossings,
                     error))
    return false;
  for (const Crossing& c : crossings) moonIngresses_.push_back(c.julianDayUt);
  std::sort(moonIngresses_.begin(), moonIngresses_.end());

  // Every chart's search looks at these points; a batch's workers forked
  // after this find them known.
  for (int body = 0; body < kBodyCount; ++body) {
    const Window w = NatalWindow(samples_, body, start_, end_);
    BodyPosition p;
    for (long k = w.from; k <= w.to; k += w.stride)
      if (!samples_.At(body, k, p, error)) return false;
  }
  aspects_ = std::move(shared.aspects);
  prepared_ = true;
  return true;
}

bool SearchTransits(PeriodTransits& period, const NatalPoints& natal, const LocalClock& clock,
                    TransitSearch& found, std::string& error) {
  found = {};
  if (!period.Prepare(error)) return false;
  for (int body = 0; body < kBodyCount; ++body)
    if (!NatalSearch(period.samples_, natal, body, period.start_, period.end_, found, error,
                     &clock))
      return false;
  std::stable_sort(found.transits.begin(), found.transits.end(), EarlierAspect);
  found.aspects = period.aspects_;
  found.moonIngresses = period.moonIngresses_;
  return true;
}

bool SearchTransits(const NatalPoints& natal, double start, double end, TransitSearch& found,
                    std::string& error) {
  found = {};
  EphemerisSamples samples(std::floor(start), kGridStep);
  for (int body = 0; body < kBodyCount; ++body)
    if (!NatalSearch(samples, natal, body, start, end, found, error)) return false;
  for (int first = 0; first < kBodyCount; ++first)
    for (int second = first + 1; second < kBodyCount; ++second)
      if (!PairSearch(samples, first, second, start, end, found, error)) return false;
  std::stable_sort(found.transits.begin(), found.transits.end(), EarlierAspect);
  std::stable_sort(found.aspects.begin(), found.aspects.end(), EarlierAspect);
  std::sort(found.moonIngresses.begin(), found.moonIngresses.end());
  return true;
}

}  // namespace orbidex::astro
