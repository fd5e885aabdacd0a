// The exact aspects of the moving bodies Sun to Pluto: to the points of a
// birth chart (transits), among themselves, and the passages of each body
// through the orb of an aspect to a natal point. All instants are UT.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "astro/angle_crossings.h"
#include "astro/local_clock.h"
#include "astro/natal_file/natal_points.h"
#include "astro/planet_angles.h"

namespace orbidex::astro {

// The five aspects both ways round: conjunction 0, sextile 60 and 300,
// square 90 and 270, trine 120 and 240, opposition 180 degrees.
struct AspectAngle {
  AspectKind kind;
  double angle;  // the moving body this far ahead of the other point
};
const std::array<AspectAngle, 8>& AspectAngles();

// A passage is a body's stay within this many degrees of an exact aspect to
// a natal point.
inline constexpr double kPassageOrb = 1.0;

struct ExactAspect {
  double julianDayUt = 0;
  int body = kSun;    // the moving body; for aspects among them the first
  int target = kSun;  // the natal point; for aspects among them the second body
  AspectKind kind = AspectKind::kConjunction;
};

struct OrbPassage {
  int body = kSun;
  int point = kSun;
  AspectKind kind = AspectKind::kConjunction;
  bool fromKnown = false;
  double from = 0;  // comes within the orb
  bool untilKnown = false;
  double until = 0;  // leaves it
  std::vector<double> exact;
};

struct TransitSearch {
  std::vector<ExactAspect> transits;  // to the natal points, in order of time
  std::vector<ExactAspect> aspects;   // among the moving bodies, in order of time
  std::vector<OrbPassage> passages;   // of every body but the Moon
  std::vector<double> moonIngresses;  // the Moon's sign changes
};

// Searches around a period [start, end) of UT: the transits and aspects
// with a day to spare either way, the Moon's aspects and sign changes three
// days either way (for its void of course), and the passages within orb that
// overlap the period, from a window around it wide enough for the slowest
// planet's longest passage where the ephemeris reaches. False with the
// ephemeris's message when it fails.
bool SearchTransits(const NatalPoints& natal, double start, double end, TransitSearch& found,
                    std::string& error);

// The part of the search around a period that no birth chart changes: the
// sample grid, the aspects among the moving bodies and the Moon's sign
// changes. Worked out once, on first use, and shared by every chart
// searched in the period.
class PeriodTransits {
 public:
  PeriodTransits(double start, double end);

  double start() const { return start_; }
  double end() const { return end_; }
  // False with the ephemeris's message when it fails.
  bool Prepare(std::string& error);

 private:
  friend bool SearchTransits(PeriodTransits& period, const NatalPoints& natal,
                             const LocalClock& clock, TransitSearch& found, std::string& error);

  double start_;
  double end_;
  bool prepared_ = false;
  EphemerisSamples samples_;
  std::vector<ExactAspect> aspects_;
  std::vector<double> moonIngresses_;
};

// Finds what SearchTransits finds around the period's [start, end), the
// chart's part searched on the period's shared one. The edges of a passage
// are shown only as days of the clock, so they are found only as closely
// as that needs (EdgeGuessSuffices).
bool SearchTransits(PeriodTransits& period, const NatalPoints& natal, const LocalClock& clock,
                    TransitSearch& found, std::string& error);

// How near a local midnight the first guess at an orb edge has to lie to be
// probed on the ephemeris: the guess comes within seconds of the instant, so
// beyond this the instant falls on the guess's day.
inline constexpr double kEdgeGuessMargin = 30.0 / 1440.0;

// Whether the clock shows the same date and UTC offset from kEdgeGuessMargin
// before the guess to kEdgeGuessMargin after it: no midnight and no change of
// the clocks lies that near, so an instant within the margin is on the
// guess's planner day.
bool EdgeGuessSuffices(const LocalClock& clock, double guess);

}  // namespace orbidex::astro
