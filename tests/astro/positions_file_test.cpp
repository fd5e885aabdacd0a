#include "astro/positions_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/natal_file/text_fields.h"
#include "astro/personal_events.h"
#include "astro/personal_lines.h"
#include "astro/planner_positions.h"
#include "astro/zone_database.h"

namespace orbidex::astro {
namespace {

NatalDetails Planner(int month, int year, double offset) {
  NatalDetails d;
  d.name = "Test Person";
  d.baseName = "TEST";
  d.birthYear = 1990;
  d.usePlace = "Greenwich";
  d.useLatitude = 51.4769;
  d.useLongitude = -0.0005;
  d.useUtcOffset = offset;
  d.plannerSize = 'B';
  d.plannerMonth = month;
  d.plannerYear = year;
  return d;
}

// Period computations are shared between tests: a year takes a while.
const PlannerPositions& Computed(int month, int year, double offset) {
  static std::map<std::tuple<int, int, double>, PlannerPositions> cache;
  const auto key = std::make_tuple(month, year, offset);
  auto found = cache.find(key);
  if (found == cache.end()) {
    PlannerPositions p;
    std::string error;
    EXPECT_TRUE(
        ComputePlannerPositions(Planner(month, year, offset), LocalClock::Fixed(offset), p, error))
        << error;
    found = cache.emplace(key, std::move(p)).first;
  }
  return found->second;
}

// The clock of the details' zone of use in the tests' own zone data.
LocalClock TestZoneClock(const NatalDetails& d, std::string& error) {
  const ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
  const LocalClock clock = ClockOfPlace(d.useZone, d.useUtcOffset, zones, error);
  EXPECT_TRUE(clock.followsZone()) << error;
  return clock;
}

// A whole year in Melbourne on the clock of the tests' own zone data.
const PlannerPositions& MelbourneYear() {
  static const PlannerPositions year = [] {
    NatalDetails d = Planner(0, 2026, 10.0);
    d.usePlace = "Melbourne";
    d.useLatitude = -37.814;
    d.useLongitude = 144.96332;
    d.useZone = "Australia/Melbourne";
    std::string error;
    const LocalClock clock = TestZoneClock(d, error);
    PlannerPositions p;
    EXPECT_TRUE(ComputePlannerPositions(d, clock, p, error)) << error;
    return p;
  }();
  return year;
}

struct Found {
  CivilDate date;
  int minute;
};

std::vector<Found> Events(const PlannerPositions& p, EventKind kind, int body, int value) {
  std::vector<Found> found;
  for (const DayPositions& day : p.days)
    for (const SkyEvent& e : day.events) {
      if (e.kind != kind || e.body != body) continue;
      const int v = kind == EventKind::kIngress ? e.sign
                    : kind == EventKind::kPhase ? e.quarter
                                                : (e.retrograde ? 1 : 0);
      if (v == value) found.push_back({day.date, e.minuteOfDay});
    }
  return found;
}

TEST(PlannerPeriod, DayCounts) {
  struct Case {
    int month, year, days;
  } cases[] = {{1, 2024, 31}, {2, 2024, 29},  {2, 2023, 28},  {2, 2100, 28},
               {4, 2025, 30}, {0, 2024, 366}, {0, 2023, 365}, {0, 2000, 366}};
  for (const Case& c : cases) EXPECT_EQ(PeriodDayCount(c.month, c.year), c.days);

  const PlannerPositions& january = Computed(1, 2024, 0.0);
  ASSERT_EQ(january.days.size(), 31u);
  EXPECT_EQ(january.days.front().date, (CivilDate{2024, 1, 1}));
  EXPECT_EQ(january.days.back().date, (CivilDate{2024, 1, 31}));
  const PlannerPositions& year = Computed(0, 2024, 0.0);
  ASSERT_EQ(year.days.size(), 366u);
  EXPECT_EQ(year.days[59].date, (CivilDate{2024, 2, 29}));
  EXPECT_EQ(year.days.back().date, (CivilDate{2024, 12, 31}));
}

TEST(PlannerPositions, NoonPositionsAtThePlaceOfUse) {
  // Local noon at UTC-5 is 17:00 UT.
  const PlannerPositions& p = Computed(1, 2024, -5.0);
  const DayPositions& day = p.days[9];
  BodyPosition moon;
  ASSERT_TRUE(BodyAt(JulianDayUt({2024, 1, 10, 17, 0, 0}, 0.0), kMoon, moon));
  EXPECT_NEAR(day.bodies[kMoon].longitude, moon.longitude, 1e-6);
  EXPECT_EQ(day.bodies[kMoon].sign, SignOfLongitude(moon.longitude));
  for (const DayPositions& d : p.days) {
    EXPECT_EQ(d.bodies[kSun].sign, d.date.day < 20 ? 10 : 11) << d.date.day;  // Capricorn, Aquarius
    EXPECT_FALSE(d.bodies[kSun].retrograde);
    EXPECT_GE(d.moonPhaseAngle, 0.0);
    EXPECT_LT(d.moonPhaseAngle, 360.0);
  }
}

// Published facts, with tolerances that only catch gross errors.
TEST(PlannerPositions, KnownEventsOf2024) {
  const PlannerPositions& p = Computed(0, 2024, 0.0);
  const auto near = [](const std::vector<Found>& found, CivilDate date, int minute, int slack) {
    for (const Found& f : found) {
      const double apart = (DayNumber(f.date) - DayNumber(date)) * 1440.0 + (f.minute - minute);
      if (std::fabs(apart) <= slack) return true;
    }
    return false;
  };
  const auto full = Events(p, EventKind::kPhase, kMoon, kFullMoon);
  EXPECT_EQ(full.size(), 12u);
  EXPECT_TRUE(near(full, {2024, 1, 25}, 17 * 60 + 54, 10));
  EXPECT_TRUE(near(full, {2024, 2, 24}, 12 * 60 + 30, 10));
  EXPECT_TRUE(near(full, {2024, 3, 25}, 7 * 60 + 0, 10));
  const auto newMoons = Events(p, EventKind::kPhase, kMoon, kNewMoon);
  EXPECT_TRUE(near(newMoons, {2024, 4, 8}, 18 * 60 + 21, 10));  // the eclipse of 8 April
  EXPECT_TRUE(near(Events(p, EventKind::kIngress, kSun, 1), {2024, 3, 20}, 3 * 60 + 6, 10));
  EXPECT_TRUE(near(Events(p, EventKind::kIngress, kSun, 10), {2024, 12, 21}, 9 * 60 + 20, 10));
  const auto retrograde = Events(p, EventKind::kStation, kMercury, 1);
  EXPECT_TRUE(near(retrograde, {2024, 4, 1}, 22 * 60 + 14, 60));
  EXPECT_TRUE(near(retrograde, {2024, 8, 5}, 4 * 60 + 56, 60));
  EXPECT_TRUE(near(Events(p, EventKind::kStation, kMercury, 0), {2024, 4, 25}, 12 * 60 + 54, 60));
  EXPECT_TRUE(near(Events(p, EventKind::kStation, kMars, 1), {2024, 12, 6}, 23 * 60 + 33, 60));
  // Retrograde Mercury backs out of Virgo into Leo.
  EXPECT_TRUE(near(Events(p, EventKind::kIngress, kMercury, 5), {2024, 8, 15}, 0 * 60 + 16, 10));
  // The Moon changes sign about every two and a half days.
  const std::size_t moonIngresses = [&] {
    std::size_t n = 0;
    for (int s = 1; s <= 12; ++s) n += Events(p, EventKind::kIngress, kMoon, s).size();
    return n;
  }();
  EXPECT_GE(moonIngresses, 160u);
  EXPECT_LE(moonIngresses, 170u);
}

TEST(PlannerPositions, EventsInLocalTime) {
  // The full Moon of 25 January 2024, 17:54 UT, is 12:54 at UTC-5 and 02:54
  // on the 26th at UTC+9.
  const auto at = [](double offset) {
    return Events(Computed(1, 2024, offset), EventKind::kPhase, kMoon, kFullMoon);
  };
  const auto utc = at(0.0);
  const auto west = at(-5.0);
  const auto east = at(9.0);
  ASSERT_EQ(utc.size(), 1u);
  ASSERT_EQ(west.size(), 1u);
  ASSERT_EQ(east.size(), 1u);
  EXPECT_EQ(west[0].date, (CivilDate{2024, 1, 25}));
  EXPECT_EQ(west[0].minute, utc[0].minute - 300);
  EXPECT_EQ(east[0].date, (CivilDate{2024, 1, 26}));
  EXPECT_EQ(east[0].minute, utc[0].minute + 540 - 1440);
  const auto& days = Computed(1, 2024, -5.0).days;
  EXPECT_EQ(days[24].moonPhaseName, "Full Moon");
  EXPECT_EQ(days[23].moonPhaseName, "Waxing Gibbous");
  EXPECT_EQ(days[26].moonPhaseName, "Waning Gibbous");
}

TEST(PlannerPositions, EventsAreOrderedAndConsistent) {
  const PlannerPositions& p = Computed(0, 2024, 0.0);
  for (std::size_t k = 0; k < p.days.size(); ++k) {
    const DayPositions& day = p.days[k];
    for (std::size_t e = 1; e < day.events.size(); ++e)
      EXPECT_LE(day.events[e - 1].minuteOfDay, day.events[e].minuteOfDay);
    // A body whose noon sign differs from the day before entered a sign in
    // between, so an ingress is listed on one of the two days.
    if (k == 0) continue;
    for (int b = 0; b < kBodyCount; ++b) {
      if (day.bodies[b].sign == p.days[k - 1].bodies[b].sign) continue;
      bool listed = false;
      for (const DayPositions* d : {&p.days[k - 1], &day})
        for (const SkyEvent& e : d->events) listed |= e.kind == EventKind::kIngress && e.body == b;
      EXPECT_TRUE(listed) << BodyName(b) << " on day " << k;
    }
  }
}

// At its minute each event really happens: a body is on the sign boundary
// and inside the new sign a minute later, a station's speed changes sign
// within a minute either way, the Moon stands at its quarter.
TEST(PlannerPositions, EventsHappenAtTheirMinute) {
  for (const double offset : {0.0, -5.0}) {
    const PlannerPositions& p = Computed(offset == 0.0 ? 0 : 1, 2024, offset);
    const double minute = 1.0 / 1440.0;
    const auto at = [](double jd, int body) {
      BodyPosition pos;
      EXPECT_TRUE(BodyAt(jd, body, pos));
      return pos;
    };
    for (const DayPositions& day : p.days) {
      const double midnight =
          JulianDayUt({day.date.year, day.date.month, day.date.day, 0, 0, 0}, offset);
      for (const SkyEvent& e : day.events) {
        const double jd = midnight + e.minuteOfDay * minute;
        const std::string what = std::string(BodyName(e.body)) + " on " +
                                 std::to_string(day.date.month) + "/" +
                                 std::to_string(day.date.day);
        switch (e.kind) {
          case EventKind::kIngress: {
            const BodyPosition pos = at(jd, e.body);
            const double boundary = 30.0 * std::round(pos.longitude / 30.0);
            EXPECT_LE(std::fabs(SignedAngle(pos.longitude - boundary)),
                      std::fabs(pos.speed) * minute + 1e-7)
                << what;
            EXPECT_EQ(SignOfLongitude(at(jd + minute, e.body).longitude), e.sign) << what;
            EXPECT_NE(SignOfLongitude(at(jd - minute, e.body).longitude), e.sign) << what;
            break;
          }
          case EventKind::kPhase: {
            const double elongation = at(jd, kMoon).longitude - at(jd, kSun).longitude;
            EXPECT_LE(std::fabs(SignedAngle(elongation - 90.0 * e.quarter)), 16.0 * minute) << what;
            break;
          }
          case EventKind::kStation:
            EXPECT_EQ(at(jd - minute, e.body).speed < 0, !e.retrograde) << what;
            EXPECT_EQ(at(jd + minute, e.body).speed < 0, e.retrograde) << what;
            break;
          case EventKind::kTransit:
          case EventKind::kAspect:
            ADD_FAILURE() << "the sky of the period alone holds no aspects: " << what;
            break;
        }
      }
    }
  }
}

TEST(PlannerPositions, OnTheClockOfATimeZone) {
  const PlannerPositions& p = MelbourneYear();
  EXPECT_TRUE(p.followsZone);
  EXPECT_EQ(p.useZone, "Australia/Melbourne");
  std::vector<CivilDate> changeDays;
  for (const DayPositions& day : p.days)
    if (!day.clockChanges.empty()) changeDays.push_back(day.date);
  ASSERT_EQ(changeDays, (std::vector<CivilDate>{{2026, 4, 5}, {2026, 10, 4}}));
  const ClockChange& back = p.days[94].clockChanges.at(0);  // 5 April
  EXPECT_EQ(back, (ClockChange{180, 11, 10, "AEDT", "AEST", true, false}));
  const ClockChange& ahead = p.days[276].clockChanges.at(0);  // 4 October
  EXPECT_EQ(ahead, (ClockChange{120, 10, 11, "AEST", "AEDT", false, true}));
  // The clock at noon: summer time at both ends of the year.
  for (const auto& [k, offset, abbreviation] :
       {std::tuple{0, 11.0, "AEDT"}, std::tuple{93, 11.0, "AEDT"}, std::tuple{94, 10.0, "AEST"},
        std::tuple{275, 10.0, "AEST"}, std::tuple{276, 11.0, "AEDT"},
        std::tuple{364, 11.0, "AEDT"}}) {
    EXPECT_EQ(p.days[k].utcOffset, offset) << k;
    EXPECT_EQ(p.days[k].zoneAbbreviation, abbreviation) << k;
  }

  // The same events as a year on UTC's clock, each at its own instant,
  // where the two years overlap.
  const PlannerPositions& utc = Computed(0, 2026, 0.0);
  const long from = DayNumber({2026, 1, 1}) * 1440L;
  const long to = DayNumber({2026, 12, 31}) * 1440L + 13 * 60;
  struct Instant {
    long minute;
    SkyEvent event;
  };
  const auto instants = [&](const PlannerPositions& year) {
    std::vector<Instant> out;
    for (const DayPositions& day : year.days)
      for (const SkyEvent& e : day.events) {
        const long minute =
            DayNumber(day.date) * 1440L + e.minuteOfDay - std::lround(e.utcOffset * 60.0);
        if (minute >= from && minute < to) out.push_back({minute, e});
      }
    return out;
  };
  const auto local = instants(p);
  const auto reference = instants(utc);
  EXPECT_EQ(local.size(), reference.size());
  for (std::size_t i = 0; i < local.size() && i < reference.size(); ++i) {
    SkyEvent a = local[i].event;
    SkyEvent b = reference[i].event;
    a.minuteOfDay = b.minuteOfDay = 0;
    a.utcOffset = b.utcOffset = 0;
    // A quarter's Moon is where it stands at the instant found, to the
    // second either way.
    EXPECT_NEAR(a.longitude, b.longitude, 0.001) << i;
    a.longitude = b.longitude = 0;
    EXPECT_EQ(a, b) << i;
    EXPECT_LE(std::abs(local[i].minute - reference[i].minute), 1) << i;
  }
}

// A file in the first format (fixed offsets, no clock fields), as the
// programs before the time zones wrote it.
// Files of the earlier formats (1 before the clock's lines, 2 before the
// person's, 3 before the node, the rising and setting, the eclipses and the
// offsets of the void of course) are refused, so the planet locations are
// computed again.
TEST(PositionsFile, EarlierFormatsAreRefused) {
  const std::string current = WritePositionsFile(Computed(1, 2024, -5.0));
  ASSERT_EQ(current.rfind("POSITIONS,4,", 0), 0u);
  for (const char* version : {"1", "2", "3"}) {
    SCOPED_TRACE(version);
    std::string old = current;
    old[10] = version[0];
    const PositionsFileContents read = ReadPositionsFile(old);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find("a format this program does not know"), std::string::npos)
        << read.error;
  }
}

TEST(PositionsFile, RoundTrip) {
  for (const PlannerPositions* p :
       {&Computed(1, 2024, -5.0), &Computed(0, 2024, 0.0), &MelbourneYear()}) {
    const std::string bytes = WritePositionsFile(*p);
    const PositionsFileContents back = ReadPositionsFile(bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.positions, *p);
    for (std::string_view line : SplitLines(bytes)) EXPECT_LE(line.size(), 400u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  }
}

TEST(PositionsFile, BrokenFilesFailCleanly) {
  const std::string good = WritePositionsFile(Computed(1, 2024, -5.0));
  const auto lines = SplitLines(good);
  const auto without = [&](std::size_t skip) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (i != skip) out += std::string(lines[i]) + "\r\n";
    return out;
  };
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  std::string badNumber = good;
  badNumber[good.find("\nD,") + 20] = 'x';
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"binary", binary},
      {"header only", std::string(lines[0]) + "\r\n"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"no end line", without(lines.size() - 1)},
      {"a day missing", without(1)},
      {"garbled number", badNumber},
      {"header of another period",
       "POSITIONS,4,TEST,B,02,2023,+0,+0,+00:00,29,,FIXED\r\nEND,29,0,0,0,0\r\n"},
      {"ZONE without a zone",
       "POSITIONS,4,TEST,B,02,2023,+0,+0,+00:00,28,,ZONE\r\nEND,28,0,0,0,0\r\n"},
      {"a zone that names a path",
       "POSITIONS,4,TEST,B,02,2023,+0,+0,+00:00,28,../x,ZONE\r\nEND,28,0,0,0,0\r\n"},
      {"commas only", std::string(500, ',')},
  };
  for (const Case& c : cases) {
    const PositionsFileContents read = ReadPositionsFile(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
  }
  // Each field of a clock change line checked.
  const std::string zoned = WritePositionsFile(MelbourneYear());
  const std::size_t change = zoned.find("\nC,2026-04-05,03:00,+11:00,AEDT,D,+10:00,AEST,S\r");
  ASSERT_NE(change, std::string::npos);
  for (const auto& [at, bad] : {std::pair{14, "x"}, std::pair{20, "*"}, std::pair{28, ","},
                                std::pair{32, "X"}, std::pair{35, "9"}, std::pair{46, "Q"}}) {
    std::string damaged = zoned;
    damaged.replace(change + static_cast<std::size_t>(at), 1, bad);
    EXPECT_FALSE(ReadPositionsFile(damaged).ok()) << at;
  }
}

// Melbourne's April 2026 for a person: every kind of line, the clocks going
// back on the 5th among them.
const PlannerPositions& MelbourneAprilOfAPerson() {
  static const PlannerPositions april = [] {
    NatalDetails d = Planner(4, 2026, 10.0);
    d.birthMonth = 6, d.birthDay = 15, d.birthHour = 12;
    d.birthLatitude = 51.5, d.birthLongitude = 0;
    d.useZone = "Australia/Melbourne";
    std::string error;
    const LocalClock clock = TestZoneClock(d, error);
    NatalChart chart;
    PlannerPositions p;
    EXPECT_TRUE(ComputeNatalChart(d, chart, error)) << error;
    EXPECT_TRUE(ComputePlannerPositions(d, clock, p, error)) << error;
    EXPECT_TRUE(AddPersonalEvents(chart, clock, p, error)) << error;
    return p;
  }();
  return april;
}

// The person's transits and aspects keep the clock of the place of use: in
// Melbourne's April 2026 the offset is +11:00 before the clocks go back on
// the 5th and +10:00 after, and the file says so on every line.
TEST(PositionsFile, ThePersonsEventsAreOnTheZonesClock) {
  const PlannerPositions& p = MelbourneAprilOfAPerson();
  int personal = 0;
  for (const DayPositions& day : p.days) {
    if (day.date.day == 5) continue;  // the day of the change holds both
    for (const SkyEvent& e : day.events) {
      if (e.kind != EventKind::kTransit && e.kind != EventKind::kAspect) continue;
      ++personal;
      EXPECT_EQ(e.utcOffset, day.date.day < 5 ? 11.0 : 10.0) << DateText(day.date);
    }
  }
  EXPECT_GT(personal, 20);
  const PositionsFileContents back = ReadPositionsFile(WritePositionsFile(p));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.positions, p);
}

// Every kind of line (and every kind of event) cut short after each of its
// fields, "E" alone and "E,<date>" among them, is refused at that line
// without a field read past the line's end.
TEST(PositionsFile, ShortLinesOfEveryKindAreRefused) {
  const std::string good = WritePositionsFile(MelbourneAprilOfAPerson());
  const std::vector<std::string_view> lines = SplitLines(good);
  std::map<std::string, std::size_t> firstOfKind;  // "D", "E,INGRESS", ... -> line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string_view> f = SplitFields(lines[i]);
    std::string kind(f[0]);
    if (kind == "E") kind += "," + std::string(f[3]);
    firstOfKind.emplace(kind, i);
  }
  for (const char* kind : {"POSITIONS", "N", "D", "E,INGRESS", "E,PHASE", "E,TRANSIT", "E,ASPECT",
                           "C", "R", "V", "P", "END"})
    EXPECT_TRUE(firstOfKind.contains(kind)) << kind << " is missing from the sample";

  for (const auto& [kind, index] : firstOfKind) {
    const std::vector<std::string_view> fields = SplitFields(lines[index]);
    for (std::size_t kept = 1; kept < fields.size(); ++kept) {
      std::string shortLine(fields[0]);
      for (std::size_t k = 1; k < kept; ++k) shortLine += "," + std::string(fields[k]);
      std::string bytes;
      for (std::size_t i = 0; i < lines.size(); ++i)
        bytes += (i == index ? shortLine : std::string(lines[i])) + "\r\n";
      const PositionsFileContents read = ReadPositionsFile(bytes);
      SCOPED_TRACE(shortLine);
      EXPECT_FALSE(read.ok());
      if (index == 0)
        EXPECT_FALSE(read.error.empty());
      else
        EXPECT_EQ(
            read.error.rfind("Line " + std::to_string(index + 1) + " of the positions file:", 0),
            0u)
            << read.error;
    }
  }
}

TEST(PositionsFile, RejectsInvalidDetails) {
  PlannerPositions p;
  std::string error;
  EXPECT_FALSE(ComputePlannerPositions(Planner(13, 2024, 0.0), LocalClock::Fixed(0), p, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orbidex::astro
