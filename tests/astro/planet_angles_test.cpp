/*
 * Lays ten bodies at chosen longitudes and speeds and checks the full list of aspects found
 * between them: the pair, the kind, the distance from exactness, whether it is closing, and the
 * order by orb. The expected table is matched by pair, so it needn't follow the order of the
 * result.
 */
#include "astro/planet_angles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orbidex::astro {
namespace {

TEST(Aspects, KindsOrbsAndMotion) {
  // Sun, Moon, ... Pluto.
  const std::array<double, kBodyCount> longitudes = {10, 15, 100, 200, 352, 45, 230, 250, 300, 130};
  // Whether an aspect is applying depends on the difference of two speeds. Moon and Venus stand
  // 185° apart and the Moon gains 11.8° a day, so the gap shrinks towards 180°.
  const std::array<double, kBodyCount> speeds = {1, 13, 1.5, 1.2, 0.5, 0.1, 0.05, 0.03, 0.02, 0.01};
  const std::vector<Aspect> aspects = FindAspects(longitudes, speeds);

  struct Expected {
    int first, second;
    AspectKind kind;
    double orb;
    bool applying;
  } expected[] = {
      {kSun, kMercury, AspectKind::kSquare, 0, false},
      {kSun, kUranus, AspectKind::kTrine, 0, false},
      {kSun, kPluto, AspectKind::kTrine, 0, false},
      {kUranus, kPluto, AspectKind::kTrine, 0, false},
      {kMars, kSaturn, AspectKind::kTrine, 2, false},     // across 0°: 352° and 230°
      {kSun, kMoon, AspectKind::kConjunction, 5, false},  // the Moon runs ahead
      {kMoon, kMercury, AspectKind::kSquare, 5, false},
      {kMoon, kVenus, AspectKind::kOpposition, 5, true},  // the Moon closes in
      {kMoon, kUranus, AspectKind::kTrine, 5, false},
      {kMoon, kPluto, AspectKind::kTrine, 5, false},
      {kMercury, kJupiter, AspectKind::kSextile, 5, true},  // 55° widening to 60°
      {kJupiter, kSaturn, AspectKind::kOpposition, 5, true},
      {kJupiter, kPluto, AspectKind::kSquare, 5, false},
  };
  // Together with the search for each pair below, the equal count rules out any extra aspect.
  ASSERT_EQ(aspects.size(), std::size(expected));
  for (const Expected& e : expected) {
    // Pairs are compared as first and second without swapping, so the table names the lower body
    // index first.
    const auto found = std::find_if(aspects.begin(), aspects.end(), [&](const Aspect& a) {
      return a.first == e.first && a.second == e.second;
    });
    ASSERT_NE(found, aspects.end()) << BodyName(e.first) << "-" << BodyName(e.second);
    EXPECT_EQ(found->kind, e.kind) << BodyName(e.first) << "-" << BodyName(e.second);
    EXPECT_NEAR(found->orb, e.orb, 1e-9);
    EXPECT_EQ(found->applying, e.applying) << BodyName(e.first) << "-" << BodyName(e.second);
  }
  // Sun-Venus (170°) and Saturn-Neptune (70°) lie beyond their orbs; the
  // closest come first.
  for (std::size_t k = 1; k < aspects.size(); ++k) EXPECT_LE(aspects[k - 1].orb, aspects[k].orb);
}

}  // namespace
}  // namespace orbidex::astro
