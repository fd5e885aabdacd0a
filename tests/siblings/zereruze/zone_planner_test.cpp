// A whole-year planner for Melbourne on the clock of the tests' own zone
// data: its full Moons against an independent computation, and the days its
// clocks change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "astro/natal_chart.h"
#include "astro/planner_positions.h"
#include "astro/zone_database.h"
#include "planner_fixtures.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/planner_layout.h"

namespace orbidex::zereruze {
namespace {

// Degrees go in because the series below is tabulated in degrees. Its angles grow to many turns
// (385.8 degrees a lunation, over 120,000 at k = 315) and need no reduction, as the sine repeats.
constexpr double kPi = 3.14159265358979323846;
double Sin(double degrees) { return std::sin(degrees * kPi / 180.0); }

// The full Moon of lunation k + 0.5 after that of January 2000, as a Julian
// day of terrestrial time: the series of Meeus, Astronomical Algorithms,
// chapter 49, good to well under a minute.
double MeeusFullMoon(double k) {
  // Time in Julian centuries from 2000, at 1236.85 lunations a century: k = 315.5 gives t of about
  // 0.255.
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  // The mean full Moon comes first; the periodic terms added below shift it by up to some hours,
  // the largest, 0.40614 day, by nearly ten.
  double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  // Weakens the terms that hang on the Sun's anomaly m, as the eccentricity of the Earth's orbit
  // slowly shrinks; the 2 * m term takes it squared.
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
  const double mp =
      201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
  const double f =
      160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
  const double om = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
  jde += -0.40614 * Sin(mp) + 0.17302 * e * Sin(m) + 0.01614 * Sin(2 * mp) + 0.01043 * Sin(2 * f) +
         0.00734 * e * Sin(mp - m) - 0.00515 * e * Sin(mp + m) + 0.00209 * e * e * Sin(2 * m) -
         0.00111 * Sin(mp - 2 * f) - 0.00057 * Sin(mp + 2 * f) + 0.00056 * e * Sin(2 * mp + m) -
         0.00042 * Sin(3 * mp) + 0.00042 * e * Sin(m + 2 * f) + 0.00038 * e * Sin(m - 2 * f) -
         0.00024 * e * Sin(2 * mp - m) - 0.00017 * Sin(om) - 0.00007 * Sin(mp + 2 * m) +
         0.00004 * Sin(2 * mp - 2 * f) + 0.00004 * Sin(3 * m) + 0.00003 * Sin(mp + m - 2 * f) +
         0.00003 * Sin(2 * mp + 2 * f) - 0.00003 * Sin(mp + m + 2 * f) +
         0.00003 * Sin(mp - m + 2 * f) - 0.00002 * Sin(mp - m - 2 * f) - 0.00002 * Sin(3 * mp + m) +
         0.00002 * Sin(4 * mp);
  // Each row is a phase in degrees, a rate in degrees per lunation and an amplitude in days. The
  // largest, 0.000325 day, is about 28 seconds, so these rows matter little beside the test's
  // tolerance of a minute.
  const double a[14][3] = {
      {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
      {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
      {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
      {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
      {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023}};
  // The first row alone has a term in t squared as well.
  for (int i = 0; i < 14; ++i)
    jde += a[i][2] * Sin(a[i][0] + a[i][1] * k - (i == 0 ? 0.009173 * t2 : 0.0));
  return jde;
}

// Melbourne's clocks in 2026 by the state's law, written out by hand: summer
// time until 3:00 on the first Sunday of April, from 2:00 on the first
// Sunday of October.
double MelbourneOffsetHours(double unixSeconds) {
  // Both limits are UTC instants. 16:00 UTC on 4 April is 3:00 on the 5th at UTC+11, and 16:00 UTC
  // on 3 October is 2:00 on the 4th at UTC+10, so each day number is one less than the local date.
  const double end = astro::DayNumber({2026, 4, 4}) * 86400.0 + 16 * 3600;
  const double start = astro::DayNumber({2026, 10, 3}) * 86400.0 + 16 * 3600;
  // Southern summer time runs across New Year, so it is what lies outside the stretch from end to
  // start; the instant of start already counts as summer.
  return unixSeconds < end || unixSeconds >= start ? 11 : 10;
}

struct LocalTime {
  astro::CivilDate date;
  double secondsOfDay;
};

// The year's full Moons in Melbourne's local time, from the series.
std::vector<LocalTime> IndependentFullMoons() {
  constexpr double kDeltaT = 69.2;  // seconds of TT ahead of UT in 2026
  std::vector<LocalTime> out;
  // These lunations run from July 2025 to July 2027, well past both ends of the year; the test on
  // the local date below picks out those of 2026.
  for (int lunation = 315; lunation <= 340; ++lunation) {
    const double ut = MeeusFullMoon(lunation + 0.5) - kDeltaT / 86400.0;
    // 2440587.5 is the Julian day of 1 January 1970, 0:00 UT.
    const double unix = (ut - 2440587.5) * 86400.0;
    // The offset goes on before the day is cut off, since a full Moon at 17:00 UTC already belongs
    // to the next date in Melbourne.
    const double local = unix + MelbourneOffsetHours(unix) * 3600.0;
    const auto day = static_cast<std::int32_t>(std::floor(local / 86400.0));
    const astro::CivilDate date = astro::DateFromDayNumber(day);
    if (date.year == 2026) out.push_back({date, local - day * 86400.0});
  }
  return out;
}

// Computes the year's planner once and shares its pages, read only, between the tests of the
// suite.
class MelbournePlanner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    astro::NatalDetails d = test::Person("MELB", 'P', 0, 2026);
    d.usePlace = "Melbourne";
    d.useLatitude = -37.814, d.useLongitude = 144.96332, d.useUtcOffset = 11.0;
    d.useZone = "Australia/Melbourne";
    const astro::ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
    std::string error;
    const astro::LocalClock clock = astro::ClockOfPlace(d.useZone, d.useUtcOffset, zones, error);
    // The clock must follow the zone's rules, because the expected times switch between 11 and 10
    // hours ahead of UTC within the year.
    ASSERT_TRUE(clock.followsZone()) << error;
    PlannerInputs inputs;
    inputs.details = d;
    ASSERT_TRUE(astro::ComputeNatalChart(d, inputs.chart, error)) << error;
    ASSERT_TRUE(astro::ComputePlannerPositions(d, clock, inputs.positions, error)) << error;
    // An ordinary holiday, to show that the clock changes are listed beside the user's own days.
    inputs.holidays = {{{2026, 4, 25}, "Anzac Day", ""}};
    pages_ = new PlannerPages(BuildPlannerPages(inputs));
  }
  static void TearDownTestSuite() {
    delete pages_;
    pages_ = nullptr;
  }
  // Finds the first page of a kind. The plan and the pages share their indexes, so the period here
  // must stay the one the planner was built for: month 0 of 2026, the whole year.
  static const Page& PageOf(PageKind kind) {
    const auto plan = PlanPages(PeriodOf(0, 2026));
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == kind) return (*pages_)[i];
    throw std::runtime_error("no such page");
  }
  static PlannerPages* pages_;
};
PlannerPages* MelbournePlanner::pages_ = nullptr;

TEST_F(MelbournePlanner, FullMoonsAtLocalClockTimesToTheMinute) {
  // The year at a glance lists "FM dd Mon HH:MM" among its Moons.
  std::vector<std::pair<astro::CivilDate, int>> shown;
  std::istringstream text(test::PageText(PageOf(PageKind::kYearAtAGlance)));
  std::string word;
  // Reading word by word makes the column layout irrelevant. "FM 3 Jan 21:03" gives day 3, month 1
  // and minute 21 * 60 + 3 = 1263.
  while (text >> word) {
    if (word != "FM") continue;
    int day = 0, hour = 0, minute = 0;
    std::string month, time;
    text >> day >> month >> time;
    ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d", &hour, &minute), 2) << time;
    // An unknown month name leaves m at 13, which no expected date has, so the comparison of dates
    // below fails.
    int m = 1;
    while (m <= 12 && MonthShort(m) != month) ++m;
    shown.push_back({{2026, m, day}, hour * 60 + minute});
  }
  // The list runs down its columns; in order of time again.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return std::make_pair(astro::DayNumber(a.first), a.second) <
           std::make_pair(astro::DayNumber(b.first), b.second);
  });
  const std::vector<LocalTime> expected = IndependentFullMoons();
  // A year is about 12.4 lunations long and so holds 12 or 13 full Moons; 2026 has 13, two of them
  // in May. Equal sizes are asserted before the loop, which indexes both lists.
  ASSERT_EQ(expected.size(), 13u);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(std::to_string(expected[i].date.month) + "/" +
                 std::to_string(expected[i].date.day));
    EXPECT_EQ(shown[i].first, expected[i].date);
    // Shown to the minute, the series to a few seconds.
    EXPECT_LT(std::fabs(shown[i].second * 60.0 - expected[i].secondsOfDay), 60.0);
  }
}

TEST_F(MelbournePlanner, ClockChangesOnTheirDaysWithTheHolidays) {
  const std::string holidays = test::PageText(PageOf(PageKind::kYearHolidays));
  // Both expected lines are fitted to the page's width and joined by a newline, so a match needs
  // them on consecutive rows.
  const auto rows = [](std::string_view first, std::string_view second) {
    return Fit(first, kPlannerLineWidth) + "\n" + Fit(second, kPlannerLineWidth) + "\n";
  };
  // The change comes at 16:00 UTC on 4 April but must stand under the 5th, its local date.
  EXPECT_NE(holidays.find(rows(" Sun  5 Apr  Summer time ends, now AEST",
                               "             Clocks go back 1 hour at 03:00")),
            std::string::npos)
      << holidays;
  EXPECT_NE(holidays.find(rows(" Sun  4 Oct  Summer time begins, now AEDT",
                               "             Clocks go forward 1 hour at 02:00")),
            std::string::npos)
      << holidays;
  EXPECT_NE(holidays.find(" Sat 25 Apr  Anzac Day"), std::string::npos);
  // Nowhere else do the clocks change.
  std::size_t changes = 0;
  // Counting over the whole planner catches a change noted on a page where it does not belong, as
  // the total then passes 6.
  for (const Page& page : *pages_) {
    const std::string t = test::PageText(page);
    for (std::size_t at = t.find("Clocks go"); at != std::string::npos;
         at = t.find("Clocks go", at + 1))
      ++changes;
  }
  // The holidays page, the two month pages and the two week pages.
  EXPECT_EQ(changes, 2u * 3);
  const std::string key = test::PageText(PageOf(PageKind::kKey));
  EXPECT_NE(key.find("local clock time of"), std::string::npos) << key;
}

TEST(ZonePlannerDays, EachDayNamesItsClock) {
  astro::NatalDetails d = test::Person("NYC", 'B', 11, 2026);
  d.useLatitude = 40.71427, d.useLongitude = -74.00597, d.useUtcOffset = -4.0;
  d.useZone = "America/New_York";
  // The other zone layout than the Melbourne planner's, so full planners are built from both.
  const astro::ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "fat").string());
  std::string error;
  PlannerInputs inputs;
  inputs.details = d;
  ASSERT_TRUE(astro::ComputeNatalChart(d, inputs.chart, error)) << error;
  ASSERT_TRUE(astro::ComputePlannerPositions(
      d, astro::ClockOfPlace(d.useZone, d.useUtcOffset, zones, error), inputs.positions, error))
      << error;
  const PlannerPages pages = BuildPlannerPages(inputs);
  const auto plan = PlanPages(PeriodOf(11, 2026));
  // A day without a page gives an empty text, in which no search succeeds, so the expectation
  // fails.
  const auto dayPage = [&](int day) {
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == PageKind::kDay && plan[i].date == astro::CivilDate{2026, 11, day})
        return test::PageText(pages[i]);
    return std::string();
  };
  // A day with a single offset names its clock once, in the heading.
  EXPECT_NE(dayPage(2).find("Events, EST (UTC-05:00)"), std::string::npos);
  // The night the clocks go back: the note, and each time with its clock,
  // the one before the change in summer time.
  const std::string first = dayPage(1);
  EXPECT_NE(first.find("* Summer time ends, now EST"), std::string::npos) << first;
  EXPECT_NE(first.find("  Clocks go back 1 hour at 02:00"), std::string::npos) << first;
  EXPECT_NE(first.find("Events, local clock time"), std::string::npos) << first;
  // The period's first day, 1 November. The clocks go back at 2:00 EDT, 06:00 UTC, with one event
  // on either side. The hour from 1:00 comes twice that night, so 01:30 alone could mean either
  // clock; hence the name after each time.
  const astro::DayPositions& day = inputs.positions.days[0];
  ASSERT_EQ(day.events.size(), 2u);
  EXPECT_EQ(day.events[0].utcOffset, -4);
  EXPECT_EQ(day.events[1].utcOffset, -5);
  EXPECT_NE(first.find(ClockTime(day.events[0].minuteOfDay) + " EDT  "), std::string::npos);
  EXPECT_NE(first.find(ClockTime(day.events[1].minuteOfDay) + " EST  "), std::string::npos);
  EXPECT_NE(test::PageText(pages[0]).find("America/New_York"), std::string::npos);
}

// What a change's day says, from the offsets on either side of it rather
// than the database's flag, on both layouts of the tests' zones.
TEST(ClockChangeNames, ByWhatTheClocksDo) {
  struct Case {
    const char* zone;
    astro::CivilDate date;
    const char* line1;
    const char* line2;
  };
  // Dublin and Casablanca are here because the zone database can treat their winter or Ramadan
  // time as the exception, with a negative saving, which would turn the names round. The hour in
  // the second line is read on the clock before the change: London's autumn change is at 02:00
  // BST, not 01:00 GMT.
  const Case cases[] = {
      {"Europe/Dublin", {2027, 3, 28}, "Summer time begins, now IST",
       "Clocks go forward 1 hour at 01:00"},
      {"Europe/Dublin", {2027, 10, 31}, "Summer time ends, now GMT",
       "Clocks go back 1 hour at 02:00"},
      {"Africa/Casablanca", {2027, 2, 7}, "Summer time ends, now UTC+00:00",
       "Clocks go back 1 hour at 03:00"},
      {"Africa/Casablanca", {2027, 3, 14}, "Summer time begins, now UTC+01:00",
       "Clocks go forward 1 hour at 02:00"},
      {"Europe/London", {2027, 3, 28}, "Summer time begins, now BST",
       "Clocks go forward 1 hour at 01:00"},
      {"Europe/London", {2027, 10, 31}, "Summer time ends, now GMT",
       "Clocks go back 1 hour at 02:00"},
      {"America/New_York", {2027, 3, 14}, "Summer time begins, now EDT",
       "Clocks go forward 1 hour at 02:00"},
      {"America/New_York", {2027, 11, 7}, "Summer time ends, now EST",
       "Clocks go back 1 hour at 02:00"},
      {"Australia/Melbourne", {2027, 4, 4}, "Summer time ends, now AEST",
       "Clocks go back 1 hour at 03:00"},
      {"Australia/Melbourne", {2027, 10, 3}, "Summer time begins, now AEDT",
       "Clocks go forward 1 hour at 02:00"},
      // A lasting move of the standard offset.
      {"America/Caracas", {2016, 5, 1}, "The clocks change, now UTC-04:00",
       "Clocks go forward 30 minutes at 02:30"},
  };
  // Fat files list the regular changes up to 2037 one by one, while slim ones leave them to a
  // closing rule; both ways must give the same texts.
  for (const char* layout : {"fat", "slim"}) {
    const astro::ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / layout).string());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layout) + " " + c.zone + " " + c.line1);
      std::string error;
      // The offset 0 is not that of New York or Melbourne, so the expected texts have to come from
      // the zone data.
      const astro::LocalClock clock = astro::ClockOfPlace(c.zone, 0, zones, error);
      ASSERT_TRUE(clock.followsZone()) << error;
      // Going through the day number carries over a month's end: 31 October gives 1 November.
      const astro::CivilDate next = astro::DateFromDayNumber(astro::DayNumber(c.date) + 1);
      // The window runs from local midnight to local midnight, so it is 25 hours long on 31
      // October in London and 23 on 28 March.
      const auto changes =
          clock.ChangesOn(c.date, clock.InstantOf(c.date, 0), clock.InstantOf(next, 0));
      ASSERT_EQ(changes.size(), 1u);
      const ClockChangeLines lines = ClockChangeText(changes[0]);
      EXPECT_EQ(lines.line1, c.line1);
      EXPECT_EQ(lines.line2, c.line2);
    }
  }
}

}  // namespace
}  // namespace orbidex::zereruze
