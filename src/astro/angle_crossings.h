// When an angle that moves with time reaches given values: a body's
// longitude, or the difference between two bodies' longitudes. Found on the
// ephemeris in three steps: samples at a fixed step, cut into stretches of
// one-way motion at the angle's turning points; a first guess from the
// cubic through the ends of a stretch and their rates; then bisection on
// the ephemeris, from a bracket probed around the guess, to below a second.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "astro/ephemeris.h"

namespace orbidex::astro {

inline constexpr double kSecond = 1.0 / 86400.0;

// Body positions on a grid of instants (UT), each computed once for all the
// searches that ask for it.
class EphemerisSamples {
 public:
  // The grid: origin + k * step, in days.
  EphemerisSamples(double origin, double step) : origin_(origin), step_(step) {}

  double TimeOf(long k) const { return origin_ + static_cast<double>(k) * step_; }
  // The grid point at or before / at or after an instant that is a
  // multiple of stride.
  long PointBefore(double t, long stride) const;
  long PointAfter(double t, long stride) const;
  bool At(int body, long k, BodyPosition& position, std::string& error);

 private:
  double origin_;
  double step_;
  std::unordered_map<long long, BodyPosition> known_;
};

// A body's longitude (second < 0), or the first body's less the second's.
struct MovingAngle {
  int first = kSun;
  int second = -1;
};

struct Crossing {
  double julianDayUt = 0;
  std::size_t value = 0;  // which of the values searched for
  bool forward = true;    // the angle grows through it
};

// Whether the first guess at a crossing of values[value] (a Julian day, UT)
// is as good as the instant for what the caller makes of it, so that the
// ephemeris need not be probed.
using GuessSuffices = std::function<bool(std::size_t value, double guess)>;

// Every crossing of one of the values (degrees) by the angle between the
// grid points kFrom and kTo, looked at every stride points, in order of
// time. A crossing's instant is the first at which the angle stands at the
// value or beyond it in its direction of motion, or the guess where
// guessSuffices says so. False with the ephemeris's message when it fails.
bool FindCrossings(EphemerisSamples& samples, const MovingAngle& angle, long kFrom, long kTo,
                   long stride, const std::vector<double>& values, std::vector<Crossing>& crossings,
                   std::string& error, const GuessSuffices& guessSuffices = {});

}  // namespace orbidex::astro
