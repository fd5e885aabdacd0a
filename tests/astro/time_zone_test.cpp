/*
 * Checks the time zone reader from raw zone files up to questions about a local clock. A
 * ZoneDatabase turns a zone name into a TimeZone, which is then asked for the state at an instant,
 * the changes within a range, or the instants a local time can stand for. The parameterised tests
 * run once on each of two layouts of the same zones, so answers taken from listed transitions and
 * from the trailing TZ rule must agree. The remaining tests feed in bad names, missing or damaged
 * files, and TZ rule strings on their own. One test alters the process environment and puts it
 * back before it ends.
 */
#include "astro/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "astro/zone_database.h"
#include "support/headless.h"

namespace orbidex::astro {
namespace {

// The UTC instant of a UTC date and time, from the calendar alone.
UnixSeconds Utc(int year, int month, int day, int hour, int minute) {
  // The day count is widened before the multiplication, because days times 86400 passes the range
  // of a 32-bit int in 2038 and some cases lie in 2100.
  return static_cast<UnixSeconds>(DayNumber({year, month, day})) * 86400 + hour * 3600 +
         minute * 60;
}

std::string ZoneDir(const char* layout) {
  return (std::filesystem::path(ORBIDEX_TEST_ZONES) / layout).string();
}

// Uses EXPECT because an ASSERT needs a function returning void. A failed load is therefore
// reported while the caller carries on with whatever the zone then holds.
TimeZone Zone(const ZoneDatabase& db, const char* name) {
  TimeZone zone;
  std::string message;
  EXPECT_EQ(db.Load(name, zone, message), ZoneLookup::kFound) << message;
  return zone;
}

struct LocalCase {
  const char* zone;
  CivilDate date;
  int minuteOfDay;
  LocalKind kind;
  // Runs parallel to abbreviations: entry i of both describes match i. A skipped time lists the
  // offset before the change and then the one after it.
  std::vector<int> offsetMinutes;  // of each match, in order
  std::vector<std::string> abbreviations;
};

// Every case on the zone files with every transition listed and on those
// that leave later years to their TZ rule.
class FixedZones : public ::testing::TestWithParam<const char*> {
 protected:
  ZoneDatabase db{ZoneDir(GetParam())};
};

TEST_P(FixedZones, OffsetInForceAtALocalTime) {
  const LocalCase cases[] = {
      {"Europe/London", {1990, 7, 15}, 14 * 60, LocalKind::kUnique, {60}, {"BST"}},
      {"Europe/London", {1990, 1, 15}, 14 * 60, LocalKind::kUnique, {0}, {"GMT"}},
      {"Australia/Melbourne", {2000, 1, 15}, 9 * 60, LocalKind::kUnique, {660}, {"AEDT"}},
      {"Australia/Melbourne", {2000, 7, 15}, 9 * 60, LocalKind::kUnique, {600}, {"AEST"}},
      // Far beyond the listed transitions.
      {"Australia/Melbourne", {2100, 1, 15}, 9 * 60, LocalKind::kUnique, {660}, {"AEDT"}},
      // The night the clocks went forward: 02:30 never came.
      {"America/New_York", {2024, 3, 10}, 150, LocalKind::kSkipped, {-300, -240}, {"EST", "EDT"}},
      {"America/New_York", {2024, 3, 10}, 180, LocalKind::kUnique, {-240}, {"EDT"}},
      // The night they went back: 01:30 came twice, in daylight time first.
      {"America/New_York", {2024, 11, 3}, 90, LocalKind::kRepeated, {-240, -300}, {"EDT", "EST"}},
      {"America/New_York", {2024, 11, 3}, 120, LocalKind::kUnique, {-300}, {"EST"}},
      // A standard offset that moved by half an hour and back.
      {"America/Caracas", {2000, 6, 1}, 720, LocalKind::kUnique, {-240}, {"-04"}},
      {"America/Caracas", {2010, 6, 1}, 720, LocalKind::kUnique, {-270}, {"-0430"}},
      {"America/Caracas", {2007, 12, 9}, 165, LocalKind::kRepeated, {-240, -270}, {"-04", "-0430"}},
      {"America/Caracas", {2020, 6, 1}, 720, LocalKind::kUnique, {-240}, {"-04"}},
  };
  for (const LocalCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.date.year) + "-" +
                 std::to_string(c.date.month) + "-" + std::to_string(c.date.day) + " " +
                 std::to_string(c.minuteOfDay));
    const TimeZone zone = Zone(db, c.zone);
    const LocalResolution r = zone.Resolve(LocalSeconds(c.date, c.minuteOfDay));
    EXPECT_EQ(r.kind, c.kind);
    // Ends the test on a wrong count, since the loop uses the match index to read the expected
    // lists.
    ASSERT_EQ(r.matches.size(), c.offsetMinutes.size());
    for (std::size_t i = 0; i < r.matches.size(); ++i) {
      EXPECT_EQ(r.matches[i].state.utcOffset, c.offsetMinutes[i] * 60);
      EXPECT_EQ(r.matches[i].state.abbreviation, c.abbreviations[i]);
      // An instant is the local time less the offset. For the skipped 02:30 in New York that gives
      // 07:30 UTC at -300 minutes and 06:30 UTC at -240, so the matches of a skipped time run
      // backwards in time, while those of a repeated one run forwards.
      EXPECT_EQ(r.matches[i].instant,
                LocalSeconds(c.date, c.minuteOfDay) - c.offsetMinutes[i] * 60);
    }
  }
}

TEST_P(FixedZones, ClockChangesOfAYearAtTheirInstants) {
  const TimeZone zone = Zone(db, "Australia/Melbourne");
  const auto changes = zone.ChangesBetween(Utc(2026, 1, 1, 0, 0), Utc(2027, 1, 1, 0, 0));
  ASSERT_EQ(changes.size(), 2u);
  // 03:00 daylight time on 5 April, 02:00 standard time on 4 October.
  EXPECT_EQ(changes[0].at, Utc(2026, 4, 4, 16, 0));
  EXPECT_EQ(changes[0].before, (ZoneState{11 * 3600, true, "AEDT"}));
  EXPECT_EQ(changes[0].after, (ZoneState{10 * 3600, false, "AEST"}));
  // 02:00 at +10 on 4 October is 16:00 UTC on the 3rd, which is why the UTC dates here are a day
  // behind the local ones.
  EXPECT_EQ(changes[1].at, Utc(2026, 10, 3, 16, 0));
  EXPECT_EQ(changes[1].after.utcOffset, 11 * 3600);
  // Either end of the range: from included, to not.
  EXPECT_EQ(zone.ChangesBetween(Utc(2026, 4, 4, 16, 0), Utc(2026, 10, 3, 16, 0)).size(), 1u);
}

// The state's dst flag can't answer this alone, as Dublin shows, and neither can a bare change of
// offset, as Caracas shows. The two Dublin cases a minute apart pin the switch to 01:00 UTC
// exactly.
TEST_P(FixedZones, SummerTimeByWhatTheClocksDo) {
  struct Case {
    const char* zone;
    UnixSeconds at;
    bool summer;
  };
  const Case cases[] = {
      {"Europe/London", Utc(2027, 7, 1, 12, 0), true},
      {"Europe/London", Utc(2027, 1, 15, 12, 0), false},
      // Flagged the other way round in the database.
      {"Europe/Dublin", Utc(2027, 7, 1, 12, 0), true},
      {"Europe/Dublin", Utc(2027, 1, 15, 12, 0), false},
      {"Europe/Dublin", Utc(2027, 3, 28, 0, 59), false},
      {"Europe/Dublin", Utc(2027, 3, 28, 1, 0), true},
      // +01 but for Ramadan, when the clocks go back to +00.
      {"Africa/Casablanca", Utc(2027, 1, 15, 12, 0), true},
      {"Africa/Casablanca", Utc(2027, 2, 20, 12, 0), false},
      {"Africa/Casablanca", Utc(2027, 3, 14, 2, 0), true},
      {"Australia/Melbourne", Utc(2027, 1, 15, 12, 0), true},
      {"Australia/Melbourne", Utc(2027, 7, 15, 12, 0), false},
      {"America/New_York", Utc(2027, 7, 4, 12, 0), true},
      // A standard offset moved for years is no summer time.
      {"America/Caracas", Utc(2010, 1, 15, 12, 0), false},
      {"America/Caracas", Utc(2020, 1, 15, 12, 0), false},
      {"Etc/UTC", Utc(2027, 7, 1, 12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.at));
    EXPECT_EQ(Zone(db, c.zone).SummerTimeAt(c.at), c.summer);
  }
}

// Each value is a directory name that the fixture hands to ZoneDir, so a new layout needs a
// directory of that name under the test zones.
INSTANTIATE_TEST_SUITE_P(Layouts, FixedZones, ::testing::Values("fat", "slim"));

TEST(SystemZones, HistoryOfTheInstalledDatabase) {
  // Without an argument the directory comes from TZDIR or the system default, so these
  // expectations rest on the zone data of the machine running the test.
  const ZoneDatabase db;
  // Britain kept summer time through the winters of 1968 to 1971.
  EXPECT_EQ(Zone(db, "Europe/London").StateAt(Utc(1968, 12, 1, 0, 10)).utcOffset, 3600);
  EXPECT_EQ(Zone(db, "Asia/Kathmandu").StateAt(Utc(2000, 1, 1, 0, 0)).utcOffset, 345 * 60);
  // Samoa went over the date line: 30 December 2011 never happened there.
  EXPECT_EQ(Zone(db, "Pacific/Apia").Resolve(LocalSeconds({2011, 12, 30}, 720)).kind,
            LocalKind::kSkipped);
}

TEST(ZoneNames, OnlyPlainPartsNameAFile) {
  for (const char* name : {"Europe/London", "America/Argentina/Buenos_Aires", "Etc/GMT-14", "UTC",
                           "America/Port-au-Prince"})
    EXPECT_TRUE(IsZoneName(name)) << name;
  // A hyphen is accepted inside a part, as in Port-au-Prince, but not at its start. Dots are
  // refused anywhere, which rules out climbing to a parent directory.
  for (const char* name :
       {"", "/etc/passwd", "../x", "Europe/../London", "Europe//London", "Europe/London/", "-rf",
        "Europe/-x", "Europe/Lon don", "Europe/Lon.don", "Europe\\London"})
    EXPECT_FALSE(IsZoneName(name)) << name;
  EXPECT_FALSE(IsZoneName(std::string(65, 'A')));
}

TEST(ZoneDatabaseLookup, EveryFailureSaysWhat) {
  test::TempDir dir;
  dir.Write("Bad", "TZif2 but nothing more");
  const ZoneDatabase db(dir.str());
  TimeZone zone;
  std::string message;
  // A missing directory shows up as a result of Load, not when the database object is built.
  EXPECT_EQ(ZoneDatabase(dir.str() + "/none").Load("Europe/London", zone, message),
            ZoneLookup::kNoDatabase);
  EXPECT_NE(message.find("no time zone database"), std::string::npos) << message;
  EXPECT_EQ(db.Load("../Bad", zone, message), ZoneLookup::kBadName);
  EXPECT_EQ(db.Load("Europe/Lndon", zone, message), ZoneLookup::kUnknown);
  EXPECT_EQ(message, "The time zone database does not know \"Europe/Lndon\".");
  // The name is well formed and the file exists, so only its contents can cause this result,
  // unlike the two lookups before it.
  EXPECT_EQ(db.Load("Bad", zone, message), ZoneLookup::kDamaged);
  std::filesystem::create_directory(dir.path() / "Europe");
  EXPECT_EQ(db.Load("Europe", zone, message), ZoneLookup::kUnknown);  // a directory
}

TEST(ZoneDatabaseLookup, TzdirNamesAnotherDatabase) {
  const char* before = std::getenv("TZDIR");
  // Copied because the setenv calls below may invalidate the pointer getenv returned. Afterwards
  // the pointer is only tested for null, to tell an unset variable from an empty one.
  const std::string kept = before ? before : "";
  const std::pair<const char*, std::string> cases[] = {
      {"", std::string(kSystemZoneDirectory)},
      {nullptr, std::string(kSystemZoneDirectory)},
      {"/srv/zones", "/srv/zones"},
  };
  for (const auto& [tzdir, directory] : cases) {
    if (tzdir)
      setenv("TZDIR", tzdir, 1);
    else
      unsetenv("TZDIR");
    // A new database is built each round, after the variable is set. EXPECT lets the loop finish
    // on a mismatch, so the restoring code below is still reached.
    EXPECT_EQ(ZoneDatabase().directory(), directory) << (tzdir ? tzdir : "unset");
  }
  if (before)
    setenv("TZDIR", kept.c_str(), 1);
  else
    unsetenv("TZDIR");
}

TEST(ZoneFile, AnyBytesAreSafe) {
  const std::string whole =
      test::ReadWholeHostFile(std::filesystem::path(ZoneDir("fat")) / "America/New_York");
  // Guarantees that the header bytes overwritten further down exist and that the loop makes well
  // over a hundred rounds.
  ASSERT_GT(whole.size(), 1000u);
  TimeZone zone;
  std::string error;
  ASSERT_TRUE(TimeZone::FromFile("America/New_York", whole, zone, error)) << error;
  // Every cut and a damaged byte at many places: no crash, no read outside.
  for (std::size_t n = 0; n < whole.size(); n += 7) {
    TimeZone cut;
    // The result is ignored, since a cut file may be accepted or refused. The first round passes
    // empty input.
    TimeZone::FromFile("x", std::string_view(whole).substr(0, n), cut, error);
    std::string damaged = whole;
    // XOR with a nonzero value changes the byte whatever it was, so no round tests an undamaged
    // file.
    damaged[n] = static_cast<char>(damaged[n] ^ 0xA5);
    TimeZone hit;
    // Damage may leave a file that still parses, with odd times or offsets in it. The lookups must
    // then cope with that data as well.
    if (TimeZone::FromFile("x", damaged, hit, error)) {
      hit.StateAt(Utc(2024, 7, 1, 0, 0));
      hit.Resolve(LocalSeconds({2024, 11, 3}, 90));
    }
  }
  // Counts far beyond the file.
  std::string huge = whole;
  // In the TZif header these twelve bytes are the counts of transitions, types and abbreviation
  // characters. Each becomes 4294967295, so a size worked out from them in 32 bits would wrap
  // round and could seem to fit.
  for (int i = 32; i < 44; ++i) huge[static_cast<std::size_t>(i)] = '\xFF';
  EXPECT_FALSE(TimeZone::FromFile("x", huge, zone, error));
}

TEST(ZoneRuleText, RulesAndTheirDays) {
  struct Case {
    const char* text;
    int year;
    UnixSeconds start;  // 0: no daylight saving time
  };
  // Without a time of day a change falls at 02:00 local time, so the New York start is 02:00 plus
  // 5 hours, 07:00 UTC. In the last two cases day 60 without 29 February is 1 March, while day 59
  // counted from zero is 29 February in 2024.
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", 2024, Utc(2024, 3, 10, 7, 0)},
      {"EST5EDT", 2024, Utc(2024, 3, 10, 7, 0)},  // the rule the tz code assumes
      {"GMT0BST,M3.5.0/1,M10.5.0", 2026, Utc(2026, 3, 29, 1, 0)},
      {"<+0545>-5:45", 2026, 0},
      {"<-03>3", 2026, 0},
      // Jn never counts 29 February; n does.
      {"UTC0DST,J60,J300", 2024, Utc(2024, 3, 1, 2, 0)},
      {"UTC0DST,59,300", 2024, Utc(2024, 2, 29, 2, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZoneRule rule;
    ASSERT_TRUE(ZoneRule::Parse(c.text, rule));
    const auto changes = rule.TransitionsOfYear(c.year);
    if (c.start == 0) {
      EXPECT_TRUE(changes.empty());
      continue;
    }
    ASSERT_EQ(changes.size(), 2u);
    // The first change is the start of daylight time because every rule here with changes begins
    // it before ending it within the year.
    EXPECT_EQ(changes[0].at, c.start);
    EXPECT_TRUE(changes[0].after.dst);
  }
  ZoneRule rule;
  ASSERT_TRUE(ZoneRule::Parse("<+0545>-5:45", rule));
  // TZ strings count offsets west of Greenwich as positive, so -5:45 becomes +345 minutes, or
  // 20700 seconds.
  EXPECT_EQ(rule.StateAt(0), (ZoneState{345 * 60, false, "+0545"}));
  // In turn: nothing at all, a name under three letters, no offset, a start without an end, a
  // thirteenth month, trailing text, an unclosed bracket and an offset of 99 hours.
  for (const char* bad : {"", "XY5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.1.0,M11.1.0",
                          "EST5EDT,M3.2.0,M11.1.0x", "<EST5", "EST99"})
    EXPECT_FALSE(ZoneRule::Parse(bad, rule)) << bad;
}

}  // namespace
}  // namespace orbidex::astro
