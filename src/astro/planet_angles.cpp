/*
 * Finds which pairs of the ten bodies stand in a major aspect, from their longitudes and daily
 * speeds. FindAspects measures each pair's separation, tests it against one constant rule table
 * and sorts the hits by orb. AspectRules and RuleOf hand out the same table, and no call changes
 * it.
 */
#include "astro/planet_angles.h"

#include <algorithm>
#include <cmath>

namespace orbidex::astro {

namespace {

// RuleOf indexes this table by the enum's value, so the rows must stand in the order of
// AspectKind.
constexpr std::array<AspectRule, 5> kRules = {{
    {AspectKind::kConjunction, 0.0, 8.0, 'C', "conjunction"},
    {AspectKind::kSextile, 60.0, 5.0, 'X', "sextile"},
    {AspectKind::kSquare, 90.0, 7.0, 'Q', "square"},
    {AspectKind::kTrine, 120.0, 7.0, 'T', "trine"},
    {AspectKind::kOpposition, 180.0, 8.0, 'O', "opposition"},
}};

double Separation(double a, double b) { return std::fabs(SignedAngle(b - a)); }

}  // namespace

const std::array<AspectRule, 5>& AspectRules() { return kRules; }

// NaN and infinity give 0, because lround has no defined result for them.
int OrbMinutes(double orb) {
  return std::isfinite(orb) ? static_cast<int>(std::lround(orb * 60.0)) : 0;
}

const AspectRule& RuleOf(AspectKind kind) { return kRules[static_cast<std::size_t>(kind)]; }

std::vector<Aspect> FindAspects(const std::array<double, kBodyCount>& longitudes,
                                const std::array<double, kBodyCount>& speeds) {
  // An hour on, by the speeds, tells whether the orb closes or widens.
  constexpr double kStep = 1.0 / 24.0;
  std::vector<Aspect> aspects;
  for (std::size_t i = 0; i < kBodyCount; ++i) {
    for (std::size_t j = i + 1; j < kBodyCount; ++j) {
      const double separation = Separation(longitudes[i], longitudes[j]);
      for (const AspectRule& rule : kRules) {
        const double orb = std::fabs(separation - rule.angle);
        if (orb > rule.maxOrb) continue;
        const double later = std::fabs(
            Separation(longitudes[i] + speeds[i] * kStep, longitudes[j] + speeds[j] * kStep) -
            rule.angle);
        aspects.push_back({static_cast<int>(i), static_cast<int>(j), rule.kind, orb, later < orb});
        break;
      }
    }
  }
  // Pairs with equal orbs keep the order of their body numbers.
  std::stable_sort(aspects.begin(), aspects.end(),
                   [](const Aspect& a, const Aspect& b) { return a.orb < b.orb; });
  return aspects;
}

}  // namespace orbidex::astro
