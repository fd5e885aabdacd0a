// A batch's shared work: every person's positions file computed with the
// period's parts shared is the one computed for that person alone, and an
// orb edge is probed where its day could change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "astro/natal_chart.h"
#include "astro/period_cache.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "sample_details.h"

namespace orbidex::astro {
namespace {

ZoneDatabase TestZones() {
  return ZoneDatabase((std::filesystem::path(ORBIDEX_TEST_ZONES) / "fat").string());
}

// The file as one person alone gets it.
std::string PlainFile(const NatalDetails& d, const NatalChart& chart, const LocalClock& clock) {
  PlannerPositions p;
  std::string error;
  EXPECT_TRUE(ComputePlannerPositions(d, clock, p, error)) << error;
  EXPECT_TRUE(AddPersonalEvents(chart, clock, p, error)) << error;
  return WritePositionsFile(p);
}

std::string SharedFile(PeriodCache& cache, const NatalDetails& d, const NatalChart& chart,
                       const LocalClock& clock) {
  PlannerPositions p;
  std::string error;
  EXPECT_TRUE(cache.Compute(d, chart, clock, p, error)) << error;
  return WritePositionsFile(p);
}

NatalFileContents PackageNatal(const std::string& base) {
  std::ifstream in(std::filesystem::path(ORBIDEX_PACKAGE_DIR) / (base + ".NAT"), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return ReadNatalFile(bytes.str());
}

// The package's sample persons and others across the world and the years,
// several sharing a period, some a zone and a period: one cache for them
// all, in a batch's order.
TEST(PeriodCache, EveryPersonsFileIsTheOneComputedAlone) {
  struct Case {
    const char* base;
    int birthYear;
    double latitude;
    double longitude;
    const char* zone;
    double offset;
    int month;
    int year;
  };
  const Case cases[] = {
      {"NYA", 1951, 40.7, -74.0, "America/New_York", -5, 0, 2027},
      {"NYB", 1988, 42.3, -71.1, "America/New_York", -5, 0, 2027},
      {"LONDON", 1969, 51.5, -0.1, "Europe/London", 0, 0, 2027},
      {"MELB", 2001, -37.8, 145.0, "Australia/Melbourne", 10, 0, 2027},
      {"FIXED", 1944, 19.1, 72.9, "", 5.5, 0, 2027},
      {"CARACAS", 1975, 10.5, -66.9, "America/Caracas", -4, 3, 2027},
      {"NYMARCH", 1930, 40.7, -74.0, "America/New_York", -5, 3, 2027},
      {"TONGA", 1999, -21.1, -175.2, "", 13, 11, 2026},
  };
  const ZoneDatabase zones = TestZones();
  PeriodCache cache;
  for (const std::string base : {"SAMPLE", "ANNA", "JONES"}) {
    SCOPED_TRACE(base);
    const NatalFileContents natal = PackageNatal(base);
    ASSERT_TRUE(natal.ok()) << natal.error;
    std::string problem;
    const LocalClock clock =
        ClockOfPlace(natal.details.useZone, natal.details.useUtcOffset, ZoneDatabase(), problem);
    EXPECT_EQ(SharedFile(cache, natal.details, natal.chart, clock),
              PlainFile(natal.details, natal.chart, clock));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    NatalDetails d = samples::SampleDetails(c.month, c.year);
    d.baseName = c.base;
    d.birthYear = c.birthYear;
    d.birthLatitude = d.useLatitude = c.latitude;
    d.birthLongitude = d.useLongitude = c.longitude;
    d.birthUtcOffset = d.useUtcOffset = c.offset;
    d.useZone = c.zone;
    NatalChart chart;
    std::string error;
    ASSERT_TRUE(ComputeNatalChart(d, chart, error)) << error;
    std::string problem;
    const LocalClock clock = ClockOfPlace(d.useZone, d.useUtcOffset, zones, problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(SharedFile(cache, d, chart, clock), PlainFile(d, chart, clock));
  }
}

// The guess stands in for the instant unless a midnight or a change of the
// clocks lies within the margin of it.
TEST(EdgeGuess, ProbedNearALocalMidnightOrAClockChange) {
  const LocalClock fixed = LocalClock::Fixed(-5);
  std::string problem;
  const LocalClock newYork = ClockOfPlace("America/New_York", -5, TestZones(), problem);
  ASSERT_EQ(problem, "");
  const double minute = 1.0 / 1440.0;
  const double margin = kEdgeGuessMargin / minute;
  // Local midnight of 10 July 2027, 05:00 UT on the fixed clock, 04:00 UT
  // on New York's summer clock; New York's clocks went forward at 07:00 UT
  // on 14 March 2027.
  const double fixedMidnight = JulianDayUt({2027, 7, 10, 0, 0, 0}, -5);
  const double summerMidnight = JulianDayUt({2027, 7, 10, 0, 0, 0}, -4);
  const double change = JulianDayUt({2027, 3, 14, 7, 0, 0}, 0);
  struct Case {
    const LocalClock& clock;
    double at;
    double minutes;  // from it
    bool suffices;
  };
  const Case cases[] = {
      {fixed, fixedMidnight, 0, false},
      {fixed, fixedMidnight, -margin + 1, false},
      {fixed, fixedMidnight, margin - 1, false},
      {fixed, fixedMidnight, -margin - 1, true},
      {fixed, fixedMidnight, margin + 1, true},
      {fixed, fixedMidnight, 720, true},
      {newYork, summerMidnight, 0, false},
      {newYork, summerMidnight, margin - 1, false},
      {newYork, summerMidnight, 60 + margin + 1, true},
      {newYork, fixedMidnight, 0, true},  // 01:00 on the summer clock
      {newYork, change, 0, false},
      {newYork, change, margin - 1, false},
      {newYork, change, -margin + 1, false},
      {newYork, change, margin + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.minutes));
    EXPECT_EQ(EdgeGuessSuffices(c.clock, c.at + c.minutes * minute), c.suffices);
  }
}

// Mars comes within a degree of a natal point just after, and just before,
// a local midnight: the passage begins on the day the instant falls on.
TEST(EdgeGuess, AnEdgeAtAMidnightKeepsItsDay) {
  const NatalDetails d = samples::SampleDetails(7, 2027);
  NatalChart chart;
  std::string error;
  ASSERT_TRUE(ComputeNatalChart(d, chart, error)) << error;
  const LocalClock clock = LocalClock::Fixed(d.useUtcOffset);
  const double midnight = JulianDayUt({2027, 7, 10, 0, 0, 0}, d.useUtcOffset);
  const double seconds = 1.0 / 86400.0;
  for (const auto& [offset, day] : {std::pair{20.0, 10}, std::pair{-20.0, 9}}) {
    SCOPED_TRACE(offset);
    BodyPosition mars;
    ASSERT_TRUE(BodyAt(midnight + offset * seconds, kMars, mars, &error)) << error;
    ASSERT_GT(mars.speed, 0);
    NatalChart shifted = chart;
    shifted.longitudes[kSun] = NormalizeDegrees(mars.longitude + kPassageOrb);
    PeriodCache cache;
    PlannerPositions p;
    ASSERT_TRUE(cache.Compute(d, shifted, clock, p, error)) << error;
    const TransitPassage* found = nullptr;
    for (const TransitPassage& passage : p.passages)
      if (passage.body == kMars && passage.point == kSun &&
          passage.aspect == AspectKind::kConjunction)
        found = &passage;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->fromKnown);
    EXPECT_EQ(found->from, (CivilDate{2027, 7, day}));
    EXPECT_EQ(WritePositionsFile(p), PlainFile(d, shifted, clock));
  }
}

}  // namespace
}  // namespace orbidex::astro
