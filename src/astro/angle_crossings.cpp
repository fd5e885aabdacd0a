#include "astro/angle_crossings.h"

#include <algorithm>
#include <cmath>

namespace orbidex::astro {

namespace {

struct AngleSample {
  double t = 0;
  double angle = 0;  // degrees [0, 360)
  double rate = 0;   // degrees per day
};

AngleSample Combined(double t, const BodyPosition& first, const BodyPosition* second) {
  if (!second) return {t, first.longitude, first.speed};
  return {t, NormalizeDegrees(first.longitude - second->longitude), first.speed - second->speed};
}

// The angle at any instant, straight from the ephemeris; the first failure
// is kept and later calls give zeros, so a search runs out harmlessly.
class AngleOnEphemeris {
 public:
  AngleOnEphemeris(const MovingAngle& angle, std::string& error) : angle_(angle), error_(error) {}

  AngleSample At(double t) {
    BodyPosition a;
    BodyPosition b;
    if (!error_.empty() || !BodyAt(t, angle_.first, a, &error_) ||
        (angle_.second >= 0 && !BodyAt(t, angle_.second, b, &error_))) {
      if (error_.empty()) error_ = "the ephemeris cannot compute this date";
      return {t, 0, 0};
    }
    return Combined(t, a, angle_.second >= 0 ? &b : nullptr);
  }

  bool AtGrid(EphemerisSamples& samples, long k, AngleSample& s) {
    BodyPosition a;
    BodyPosition b;
    if (!samples.At(angle_.first, k, a, error_) ||
        (angle_.second >= 0 && !samples.At(angle_.second, k, b, error_)))
      return false;
    s = Combined(samples.TimeOf(k), a, angle_.second >= 0 ? &b : nullptr);
    return true;
  }

 private:
  MovingAngle angle_;
  std::string& error_;
};

// What a probe of a bracket finds: the crossing is passed where value is 0
// or more; slope, when known, is the value's rate per day.
struct Probe {
  double value = 0;
  double slope = 0;  // 0: not known
};

// The instant, to below a second, at which the probed value turns from
// negative to 0 or more between lo and hi (negative at lo, not at hi).
// The first probe is at the guess. With a known slope each next probe goes
// a little beyond the root the slope points to, on the side not yet seen,
// so that two or three probes close the bracket; without one the probes
// widen fourfold towards the change. Bisection closes what they leave.
template <class Probing>
double Bracketed(double lo, double hi, double guess, Probing&& probe) {
  constexpr double kBeyond = 0.3 * kSecond;
  constexpr int kMostProbes = 8;
  double x = std::clamp(guess, lo, hi);
  double widening = 0.5 * kSecond;
  for (int n = 0; n < kMostProbes && hi - lo >= kSecond && x > lo && x < hi; ++n) {
    const Probe p = probe(x);
    const bool passed = p.value >= 0;
    (passed ? hi : lo) = x;
    if (p.slope != 0 && std::isfinite(p.slope)) {
      x = x - p.value / p.slope + (passed ? -kBeyond : kBeyond);
    } else {
      x += passed ? -widening : widening;
      widening *= 4.0;
    }
  }
  while (hi - lo >= kSecond) {
    const double mid = 0.5 * (lo + hi);
    (probe(mid).value >= 0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

// Where in a stretch (0 to 1) the cubic through its ends reaches progress
// u: the angle's progress runs from 0 to travel, with slopes m0 and m1 at
// the ends (degrees per whole stretch).
double CubicFraction(double travel, double m0, double m1, double u) {
  const auto progress = [&](double s) {
    const double s2 = s * s;
    const double s3 = s2 * s;
    return m0 * (s3 - 2 * s2 + s) + travel * (3 * s2 - 2 * s3) + m1 * (s3 - s2);
  };
  double lo = 0;
  double hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = 0.5 * (lo + hi);
    (progress(mid) >= u ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

class CrossingSearch {
 public:
  CrossingSearch(const MovingAngle& angle, const std::vector<double>& values,
                 std::vector<Crossing>& out, std::string& error, const GuessSuffices& guessSuffices)
      : ephemeris_(angle, error), values_(values), out_(out), guessSuffices_(guessSuffices) {}

  // One step between two samples: split at a turning point, then look for
  // crossings on either side of it.
  void Step(const AngleSample& a, const AngleSample& b) {
    if ((a.rate < 0) == (b.rate < 0)) return Stretch(a, b);
    const bool turnsBack = b.rate < 0;
    const double guess = a.t + (b.t - a.t) * (a.rate / (a.rate - b.rate));
    const double t = Bracketed(a.t, b.t, guess, [&](double when) {
      const double rate = ephemeris_.At(when).rate;
      return Probe{turnsBack ? -rate : rate, 0};
    });
    const AngleSample turn = ephemeris_.At(t);
    Stretch(a, turn);
    Stretch(turn, b);
  }

  AngleOnEphemeris& ephemeris() { return ephemeris_; }

 private:
  // Between a and b the angle moves one way only.
  void Stretch(const AngleSample& a, const AngleSample& b) {
    const double rate = std::fabs(a.rate) > std::fabs(b.rate) ? a.rate : b.rate;
    if (rate == 0 || b.t <= a.t) return;
    const double dir = rate > 0 ? 1.0 : -1.0;
    double travel = NormalizeDegrees(dir * (b.angle - a.angle));
    // A stretch moves a few degrees; more than half a turn is the hair's
    // breadth the angle went the other way at a turning point.
    if (travel >= 180.0) travel = 0;
    if (travel == 0) return;
    const double h = b.t - a.t;
    const std::size_t first = out_.size();
    for (std::size_t i = 0; i < values_.size(); ++i) {
      const double value = values_[i];
      const double u = NormalizeDegrees(dir * (value - a.angle));
      if (u <= 0 || u > travel) continue;
      const double s = CubicFraction(travel, dir * a.rate * h, dir * b.rate * h, u);
      const double guess = a.t + s * h;
      if (guessSuffices_ && guessSuffices_(i, guess)) {
        out_.push_back({guess, i, dir > 0});
        continue;
      }
      const double t = Bracketed(a.t, b.t, guess, [&](double when) {
        const AngleSample at = ephemeris_.At(when);
        return Probe{dir * SignedAngle(at.angle - value), dir * at.rate};
      });
      out_.push_back({t, i, dir > 0});
    }
    std::sort(out_.begin() + static_cast<std::ptrdiff_t>(first), out_.end(),
              [](const Crossing& x, const Crossing& y) { return x.julianDayUt < y.julianDayUt; });
  }

  AngleOnEphemeris ephemeris_;
  const std::vector<double>& values_;
  std::vector<Crossing>& out_;
  const GuessSuffices& guessSuffices_;
};

}  // namespace

long EphemerisSamples::PointBefore(double t, long stride) const {
  const double k = std::floor((t - origin_) / step_ / static_cast<double>(stride));
  return static_cast<long>(k) * stride;
}

long EphemerisSamples::PointAfter(double t, long stride) const {
  const double k = std::ceil((t - origin_) / step_ / static_cast<double>(stride));
  return static_cast<long>(k) * stride;
}

bool EphemerisSamples::At(int body, long k, BodyPosition& position, std::string& error) {
  const long long key = static_cast<long long>(k) * kBodyCount + body;
  const auto found = known_.find(key);
  if (found != known_.end()) {
    position = found->second;
    return true;
  }
  if (!BodyAt(TimeOf(k), body, position, &error)) {
    if (error.empty()) error = "the ephemeris cannot compute this date";
    return false;
  }
  known_.emplace(key, position);
  return true;
}

bool FindCrossings(EphemerisSamples& samples, const MovingAngle& angle, long kFrom, long kTo,
                   long stride, const std::vector<double>& values, std::vector<Crossing>& crossings,
                   std::string& error, const GuessSuffices& guessSuffices) {
  crossings.clear();
  CrossingSearch search(angle, values, crossings, error, guessSuffices);
  AngleSample previous;
  if (!search.ephemeris().AtGrid(samples, kFrom, previous)) return false;
  for (long k = kFrom + stride; k <= kTo; k += stride) {
    AngleSample next;
    if (!search.ephemeris().AtGrid(samples, k, next)) return false;
    search.Step(previous, next);
    if (!error.empty()) return false;
    previous = next;
  }
  return error.empty();
}

}  // namespace orbidex::astro
