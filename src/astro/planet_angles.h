// The major aspects between the ten bodies of a chart.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "astro/ephemeris.h"

namespace orbidex::astro {

enum class AspectKind { kConjunction, kSextile, kSquare, kTrine, kOpposition };

struct AspectRule {
  AspectKind kind;
  double angle;   // degrees between the bodies
  double maxOrb;  // the widest departure from angle that still counts
  char letter;    // the symbol on the chart page
  std::string_view name;
};

// Conjunction 0° (orb 8°), sextile 60° (5°), square 90° (7°), trine 120°
// (7°), opposition 180° (8°). The orbs do not overlap, so a pair of bodies
// has at most one aspect.
const std::array<AspectRule, 5>& AspectRules();

struct Aspect {
  int first = 0;   // body, the lower number
  int second = 0;  // body, the higher number
  AspectKind kind = AspectKind::kConjunction;
  double orb = 0;         // degrees from exact
  bool applying = false;  // the bodies move towards the exact aspect
};

// Every aspect among the ten bodies, the closest first.
std::vector<Aspect> FindAspects(const std::array<double, kBodyCount>& longitudes,
                                const std::array<double, kBodyCount>& speeds);

const AspectRule& RuleOf(AspectKind kind);

// An orb as every page prints it: in minutes of arc, rounded to the nearest
// (1.0167 degrees, 1°01', is 61).
int OrbMinutes(double orb);

}  // namespace orbidex::astro
