#include "siblings/rezazeva/zone_fields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "astro/natal_file/coordinates.h"

namespace orbidex::rezazeva {
namespace {

// The tests' own zone data, so that the cases do not hang on tzdata.
astro::ZoneDatabase FixedZones() {
  return astro::ZoneDatabase((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
}

TEST(BirthOffsetFromZone, TheOffsetInForceAtTheBirth) {
  const astro::ZoneDatabase db = FixedZones();
  ZoneCache zones(db);
  struct Case {
    const char* zone;
    astro::CivilDate date;
    int minute;
    const char* fill;     // the offset filled in; "" when the person must choose
    const char* message;  // beside an empty offset field
    const char* note;     // beside the offset once it is right
    double chosen;
  };
  const Case cases[] = {
      {"Europe/London",
       {1990, 7, 15},
       14 * 60,
       "+01:00",
       "",
       "BST, summer time in Europe/London",
       1},
      {"Europe/London",
       {1990, 1, 15},
       14 * 60,
       "+00:00",
       "",
       "GMT, standard time in Europe/London",
       0},
      {"Australia/Melbourne",
       {2000, 1, 15},
       9 * 60,
       "+11:00",
       "",
       "AEDT, summer time in Australia/Melbourne",
       11},
      // Summer and standard by what the clocks do, not by the database's
      // flag, which has them the other way round here.
      {"Europe/Dublin",
       {2027, 1, 15},
       12 * 60,
       "+00:00",
       "",
       "GMT, standard time in Europe/Dublin",
       0},
      {"Europe/Dublin",
       {2027, 7, 15},
       12 * 60,
       "+01:00",
       "",
       "IST, summer time in Europe/Dublin",
       1},
      {"Africa/Casablanca",
       {2027, 2, 20},
       12 * 60,
       "+00:00",
       "",
       "+00, standard time in Africa/Casablanca",
       0},
      {"Africa/Casablanca",
       {2027, 5, 1},
       12 * 60,
       "+01:00",
       "",
       "+01, summer time in Africa/Casablanca",
       1},
      {"America/Caracas",
       {2010, 6, 1},
       12 * 60,
       "-04:30",
       "",
       "-0430, standard time in America/Caracas",
       -4.5},
      {"America/New_York",
       {2024, 3, 10},
       150,
       "",
       "no 02:30 that night: -05:00 EST or -04:00 EDT",
       "EDT chosen: there was no 02:30 that night",
       -4},
      {"America/New_York",
       {2024, 11, 3},
       90,
       "",
       "01:30 came twice: -04:00 EDT first, -05:00 EST next",
       "EST chosen: 01:30 came twice that night",
       -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.date.year));
    const BirthClock clock = BirthClockOf(zones.Find(c.zone), c.date, c.minute);
    ASSERT_TRUE(clock.known());
    EXPECT_EQ(OffsetToFill(clock), c.fill);
    if (*c.message) {
      EXPECT_EQ(OffsetProblem(clock, c.minute), c.message);
    }
    EXPECT_TRUE(ZoneAllows(clock, c.chosen));
    EXPECT_FALSE(ZoneAllows(clock, c.chosen + 2));
    EXPECT_EQ(OffsetNote(clock, c.chosen, c.zone, c.minute), c.note);
    // Every text fits beside the offset field.
    EXPECT_LE(OffsetProblem(clock, c.minute).size(), 53u);
    EXPECT_LE(std::string(c.note).size(), 53u);
  }
  // A hand-typed offset the zone does not allow is pointed out.
  const BirthClock london = BirthClockOf(zones.Find("Europe/London"), {1990, 7, 15}, 840);
  EXPECT_EQ(OffsetProblem(london, 840), "the zone had +01:00 BST then (empty it to differ)");
  // Without a zone nothing is said and any offset goes.
  const BirthClock none = BirthClockOf(nullptr, {1990, 7, 15}, 840);
  EXPECT_FALSE(none.known());
  EXPECT_TRUE(ZoneAllows(none, 5.5));
}

TEST(ZoneField, UnknownZonesAndAMissingDatabase) {
  const astro::ZoneDatabase db = FixedZones();
  ZoneCache zones(db);
  EXPECT_EQ(ZoneFieldProblem("Europe/London", zones), "");
  EXPECT_EQ(ZoneFieldProblem("", zones), "");
  EXPECT_EQ(ZoneFieldProblem("Mars/Olympus_Mons", zones), "not a known time zone");
  EXPECT_EQ(ZoneFieldNote("Europe/London", zones, "hint").text, "hint");

  const astro::ZoneDatabase missing("/nonexistent/zoneinfo");
  ZoneCache none(missing);
  // Without a database a zone is kept as typed and the offset is typed by hand.
  EXPECT_EQ(ZoneFieldProblem("Europe/London", none), "");
  const FieldNote note = ZoneFieldNote("Europe/London", none, "hint");
  EXPECT_TRUE(note.attention);
  EXPECT_EQ(note.text, "no zone database here");
  EXPECT_EQ(none.Find("Europe/London"), nullptr);
}

TEST(UseOffsetFromZone, TheOffsetAtTheStartOfThePeriod) {
  const astro::ZoneDatabase db = FixedZones();
  ZoneCache zones(db);
  const auto year = UseZoneStart(zones.Find("Australia/Melbourne"), 0, 2027);
  ASSERT_TRUE(year);
  EXPECT_EQ(year->utcOffset, 11 * 3600);
  EXPECT_EQ(UseOffsetNote(*year, 0, 2027), "AEDT on 2027-01-01; the planner follows the zone");
  const auto july = UseZoneStart(zones.Find("Australia/Melbourne"), 7, 2027);
  ASSERT_TRUE(july);
  EXPECT_EQ(july->utcOffset, 10 * 3600);
  EXPECT_FALSE(UseZoneStart(nullptr, 7, 2027));
}

}  // namespace
}  // namespace orbidex::rezazeva
