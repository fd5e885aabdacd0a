// The person's events beyond the minute scan: a retrograde loop over a
// natal point, the void of course from its parts, and the positions file
// carrying it all.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "astro/natal_chart.h"
#include "astro/natal_file/text_fields.h"
#include "astro/personal_events.h"
#include "astro/personal_lines.h"
#include "astro/planner_positions.h"
#include "astro/void_of_course.h"
#include "sample_details.h"

namespace orbidex::astro {
namespace {

struct Computed {
  NatalChart chart;
  PlannerPositions positions;
};

// The sample person's chart and positions of a period, once per program.
const Computed& Period(int month, int year) {
  // A static map builds each period on first use and shares it between tests, since a whole year
  // is slow. The map never moves its entries, so a returned reference stays good when later calls
  // add periods. The key is the month and year, with month 0 for the whole year.
  static std::map<std::pair<int, int>, Computed> cache;
  auto found = cache.find({month, year});
  if (found == cache.end()) {
    Computed c;
    std::string error;
    const NatalDetails d = samples::SampleDetails(month, year);
    // The order matters: the personal events need the chart and are written into the days that the
    // positions step has filled. These expectations don't stop the function, so after a failure
    // the incomplete entry is still stored and handed to later callers.
    EXPECT_TRUE(ComputeNatalChart(d, c.chart, error)) << error;
    EXPECT_TRUE(ComputePlannerPositions(d, LocalClock::Fixed(d.useUtcOffset), c.positions, error))
        << error;
    EXPECT_TRUE(
        AddPersonalEvents(c.chart, LocalClock::Fixed(c.positions.useUtcOffset), c.positions, error))
        << error;
    found = cache.emplace(std::make_pair(month, year), std::move(c)).first;
  }
  return found->second;
}

// Minute 605 of a day becomes 10:05:00. The period's single offset is enough here because these
// tests run on a fixed clock; on a zone's clock the offset could differ from day to day.
double InstantOf(const PlannerPositions& p, const PlannerMoment& m) {
  return JulianDayUt(
      {m.date.year, m.date.month, m.date.day, m.minuteOfDay / 60, m.minuteOfDay % 60, 0},
      p.useUtcOffset);
}

// Mercury's loops of 2026 laid over a natal Sun in their middle, and the
// Sun at either station: each loop crosses the point three times, forward,
// backward, forward again.
TEST(RetrogradeLoop, CrossesANatalPointThreeTimes) {
  const Computed& year = Period(0, 2026);
  std::vector<std::pair<CivilDate, CivilDate>> loops;  // the stations, retrograde then direct
  CivilDate turned{};
  // Days and their events are walked in order, so a retrograde station is held in turned until the
  // next direct one completes the pair.
  for (const DayPositions& day : year.positions.days)
    for (const SkyEvent& e : day.events)
      if (e.kind == EventKind::kStation && e.body == kMercury) {
        if (e.retrograde)
          turned = day.date;
        else if (turned.year != 2000)
          loops.emplace_back(turned, day.date);
      }
  // The checks sit inside a loop over these pairs, so without this an empty list would pass
  // unnoticed.
  ASSERT_GE(loops.size(), 2u);
  // The days run from 1 January without gaps, so the difference of day numbers is the index: 1
  // January gives 0 and 1 February 31. Only dates of 2026 may be passed.
  const auto noonLongitude = [&](const CivilDate& date) {
    return year.positions.days[static_cast<std::size_t>(DayNumber(date) - DayNumber({2026, 1, 1}))]
        .bodies[kMercury]
        .longitude;
  };
  for (const auto& [retrograde, direct] : loops) {
    const double r = noonLongitude(retrograde);
    const double d = noonLongitude(direct);
    // Mercury runs backward from r to d, and all three points lie inside that stretch. SignedAngle
    // keeps the middle right across 0°: with r at 2° and d at 350° the difference is 12°, half of
    // it is 6°, and the Sun goes to 356°.
    for (const double natalSun : {NormalizeDegrees(d + SignedAngle(r - d) / 2),
                                  NormalizeDegrees(r - 0.2), NormalizeDegrees(d + 0.2)}) {
      SCOPED_TRACE("loop from " + DateText(retrograde) + ", natal Sun at " +
                   FormatFixed(natalSun, 2));
      // Chart and positions are copied because the originals belong to the shared cache. The
      // copied positions already hold events for the unmoved Sun, and a leftover conjunction
      // inside the window below would spoil the count of three.
      NatalChart chart = year.chart;
      chart.longitudes[kSun] = natalSun;
      PlannerPositions positions = year.positions;
      std::string error;
      ASSERT_TRUE(
          AddPersonalEvents(chart, LocalClock::Fixed(positions.useUtcOffset), positions, error))
          << error;

      // The first hit comes before the retrograde station and the last after the direct one about
      // three weeks later. A window of 45 days either side takes in both, and shuts out Mercury's
      // conjunctions with the same point at other times of the year.
      std::vector<PlannerMoment> hits;
      for (const DayPositions& day : positions.days)
        for (const SkyEvent& e : day.events)
          if (e.kind == EventKind::kTransit && e.body == kMercury && e.target == kSun &&
              e.aspect == AspectKind::kConjunction &&
              std::abs(DayNumber(day.date) - DayNumber(retrograde)) < 45)
            hits.push_back({day.date, e.minuteOfDay});
      ASSERT_EQ(hits.size(), 3u);
      for (std::size_t i = 0; i < hits.size(); ++i) {
        BodyPosition at;
        ASSERT_TRUE(BodyAt(InstantOf(positions, hits[i]), kMercury, at));
        // Only the middle hit, index 1, falls while Mercury runs backward.
        EXPECT_EQ(at.speed < 0, i == 1) << "hit " << i;
        // Hits are kept to the minute, so Mercury may be off by one minute of its motion: at 1.44°
        // a day that is 0.001°. The small extra term matters near a station, where the speed
        // approaches zero.
        EXPECT_LE(std::fabs(SignedAngle(at.longitude - natalSun)),
                  std::fabs(at.speed) / 1440 + 1e-6);
      }
      // Every hit belongs to a passage through the orb, and a passage
      // around a station holds both hits either side of it.
      std::size_t inPassages = 0;
      for (const TransitPassage& p : positions.passages)
        if (p.body == kMercury && p.point == kSun && p.aspect == AspectKind::kConjunction)
          for (const PlannerMoment& m : p.exact)
            inPassages += std::count(hits.begin(), hits.end(), m);
      // The passages must carry the same dates and minutes as the day events, as hits are matched
      // by equality.
      EXPECT_EQ(inPassages, 3u);
    }
  }
}

TEST(VoidsOfCourse, FromTheLastAspectInASignToTheNextSign) {
  struct Case {
    const char* what;
    std::vector<double> aspects;
    std::vector<double> ingresses;
    std::vector<std::pair<double, double>> spans;
  } cases[] = {
      {"the last of several aspects",
       {1.2, 1.5, 2.0, 3.1},
       {1.0, 2.5, 4.0},
       {{2.0, 2.5}, {3.1, 4.0}}},
      {"no aspect in a sign: void from its entry",
       {1.2},
       {1.0, 2.5, 4.0},
       {{1.2, 2.5}, {2.5, 4.0}}},
      {"an aspect before the first sign change has no span", {0.5}, {1.0}, {}},
      {"aspects after the last sign change end no span", {1.5, 4.5}, {1.0, 2.0}, {{1.5, 2.0}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> spans;
    for (const VoidSpan& s : VoidsOfCourse(c.aspects, c.ingresses))
      spans.emplace_back(s.begins, s.ends);
    EXPECT_EQ(spans, c.spans) << c.what;
  }
}

TEST(VoidsOfCourse, TouchTheMonthAndRunFromAnAspectToASignChange) {
  const PlannerPositions& p = Period(7, 2026).positions;
  ASSERT_GE(p.voids.size(), 10u);
  // A void belongs to the month if it overlaps it, so it may begin in June or end in August. That
  // is why its beginning is held against the last minute and its end against the first.
  const std::int64_t first = MinuteCount({{2026, 7, 1}, 0});
  const std::int64_t last = MinuteCount({{2026, 7, 31}, 1439});
  bool acrossMidnight = false;
  for (std::size_t k = 0; k < p.voids.size(); ++k) {
    const VoidOfCourse& v = p.voids[k];
    EXPECT_LE(MinuteCount(v.begins), last);
    EXPECT_GE(MinuteCount(v.ends), first);
    // Equality is allowed, as an aspect and the sign change can share a minute.
    EXPECT_LE(MinuteCount(v.begins), MinuteCount(v.ends));
    if (k > 0) {
      EXPECT_LT(MinuteCount(p.voids[k - 1].ends), MinuteCount(v.begins));
    }
    acrossMidnight = acrossMidnight || !(v.begins.date == v.ends.date);
    // Its end is a sign change of the Moon listed on that day.
    if (MinuteCount(v.ends) > last) continue;
    // Ends after 31 July were skipped above because the period has no day for them. The month
    // starts on the 1st, so the day less one is the index.
    const DayPositions& day = p.days[static_cast<std::size_t>(v.ends.date.day - 1)];
    bool ingress = false;
    for (const SkyEvent& e : day.events)
      ingress = ingress || (e.kind == EventKind::kIngress && e.body == kMoon &&
                            e.minuteOfDay == v.ends.minuteOfDay);
    EXPECT_TRUE(ingress) << DateText(v.ends.date) << " " << ClockText(v.ends.minuteOfDay);
  }
  // Makes sure the month really held a void with its two ends on different dates.
  EXPECT_TRUE(acrossMidnight);
}

TEST(PositionsFile, CarriesThePersonsEventsAndReadsThemBack) {
  for (const auto& [month, year] : {std::pair{7, 2026}, std::pair{0, 2026}}) {
    const PlannerPositions& p = Period(month, year).positions;
    // Without passages the round trip would not exercise their lines.
    ASSERT_FALSE(p.passages.empty());
    const PositionsFileContents back = ReadPositionsFile(WritePositionsFile(p));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.positions, p);
  }
}

TEST(PositionsFile, RefusesBrokenPersonalLines) {
  const std::string good = WritePositionsFile(Period(7, 2026).positions);
  // Swaps the first line that starts with the mark. The newline in the search ties the mark to a
  // line's start, so the mark must exist below the header: if the search failed, at + 1 would wrap
  // to 0 and the header would be overwritten instead.
  const auto replaced = [&](std::string_view mark, const std::string& line) {
    const std::size_t at = good.find(std::string("\n") + std::string(mark));
    const std::size_t end = good.find('\n', at + 1);
    return good.substr(0, at + 1) + line + good.substr(end);
  };
  // Each case spoils one thing in a file that otherwise reads well. "POSITIONS,4" is 11 characters
  // long, so cutting there and putting a 2 in front changes just the format number.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the format before the person's events", "POSITIONS,2" + good.substr(11)},
      {"no natal points", replaced("N,", "D")},
      {"a natal point past the circle", replaced("N,", "N,1,2,3,4,5,6,7,8,9,10,11,12,360")},
      {"a transit to no point",
       replaced("E,2026-07-01", "E,2026-07-01,01:00,TRANSIT,Moon,Square,Vulcan")},
      {"an aspect of a body to itself",
       replaced("E,2026-07-01", "E,2026-07-01,01:00,ASPECT,Moon,Trine,Moon")},
      {"a void that ends before it begins", replaced("V,", "V,2026-07-05,10:00,2026-07-05,09:59")},
      {"a void at 24:00", replaced("V,", "V,2026-07-05,10:00,2026-07-05,24:00")},
      {"a passage with fewer hits than it says",
       replaced("P,", "P,Mars,Trine,Sun,2026-07-01,2026-07-09,2,2026-07-04,10:00")},
      {"a passage that leaves before it comes",
       replaced("P,", "P,Mars,Trine,Sun,2026-07-09,2026-07-01,1,2026-07-04,10:00")},
      {"a passage without hits", replaced("P,", "P,Mars,Trine,Sun,-,-,0")},
      {"a passage of a year far off",
       replaced("P,", "P,Mars,Trine,Sun,9999-07-01,-,1,2026-07-04,10:00")},
      {"a day after the spans", good.substr(0, good.find("\nEND") + 1) + "D,2026-08-01\r\n" +
                                    good.substr(good.find("\nEND") + 1)},
      {"an end line of the first format", good.substr(0, good.find("\nEND") + 1) + "END,31,10\r\n"},
  };
  for (const auto& c : cases) {
    const PositionsFileContents read = ReadPositionsFile(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace orbidex::astro
