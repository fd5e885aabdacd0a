// Sunrise and sunset at four places against the solar equations of the
// NOAA solar calculator (our own evaluation of them, iterated at the event,
// with 0.833 degrees for refraction and the Sun's radius), and the eclipses
// of 2027 against the moments the ephemeris library gives for them and
// against our own search of the Sun's and the Moon's topocentric discs.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "astro/eclipses.h"
#include "astro/rise_set.h"

namespace orbidex::astro {
namespace {

// A local clock time of the day as decimal minutes, -1 for none.
constexpr double kNone = -1;

struct HorizonCase {
  const char* place;
  double latitude, longitude;
  CivilDate date;
  double utcOffset;        // the local clock that day
  double sunrise, sunset;  // decimal minutes of the local day
  Horizon horizon;
};

double Minutes(int h, double m) { return h * 60 + m; }

TEST(RiseAndSet, SunriseAndSunsetAtFourPlacesOnFourDates) {
  const HorizonCase cases[] = {
      {"London",
       51.5074,
       -0.1278,
       {2027, 3, 20},
       0,
       Minutes(6, 3.9),
       Minutes(18, 13.1),
       Horizon::kRisesOrSets},
      {"London",
       51.5074,
       -0.1278,
       {2027, 6, 21},
       1,
       Minutes(4, 43.0),
       Minutes(21, 21.5),
       Horizon::kRisesOrSets},
      {"London",
       51.5074,
       -0.1278,
       {2027, 9, 23},
       1,
       Minutes(6, 47.7),
       Minutes(18, 57.3),
       Horizon::kRisesOrSets},
      {"London",
       51.5074,
       -0.1278,
       {2027, 12, 21},
       0,
       Minutes(8, 3.6),
       Minutes(15, 53.3),
       Horizon::kRisesOrSets},
      {"Melbourne",
       -37.8136,
       144.9631,
       {2027, 3, 20},
       11,
       Minutes(7, 22.4),
       Minutes(19, 32.5),
       Horizon::kRisesOrSets},
      {"Melbourne",
       -37.8136,
       144.9631,
       {2027, 6, 21},
       10,
       Minutes(7, 35.6),
       Minutes(17, 8.1),
       Horizon::kRisesOrSets},
      {"Melbourne",
       -37.8136,
       144.9631,
       {2027, 9, 23},
       10,
       Minutes(6, 9.1),
       Minutes(18, 17.0),
       Horizon::kRisesOrSets},
      {"Melbourne",
       -37.8136,
       144.9631,
       {2027, 12, 21},
       11,
       Minutes(5, 54.2),
       Minutes(20, 41.6),
       Horizon::kRisesOrSets},
      {"Tromso",
       69.6492,
       18.9553,
       {2027, 3, 20},
       1,
       Minutes(5, 45.0),
       Minutes(18, 0.6),
       Horizon::kRisesOrSets},
      {"Tromso", 69.6492, 18.9553, {2027, 6, 21}, 2, kNone, kNone, Horizon::kUpAllDay},
      {"Tromso",
       69.6492,
       18.9553,
       {2027, 9, 23},
       2,
       Minutes(6, 26.9),
       Minutes(18, 44.3),
       Horizon::kRisesOrSets},
      {"Tromso", 69.6492, 18.9553, {2027, 12, 21}, 1, kNone, kNone, Horizon::kDownAllDay},
      {"Quito",
       -0.1807,
       -78.4678,
       {2027, 3, 20},
       -5,
       Minutes(6, 18.0),
       Minutes(18, 24.6),
       Horizon::kRisesOrSets},
      {"Quito",
       -0.1807,
       -78.4678,
       {2027, 6, 21},
       -5,
       Minutes(6, 12.3),
       Minutes(18, 19.1),
       Horizon::kRisesOrSets},
      {"Quito",
       -0.1807,
       -78.4678,
       {2027, 9, 23},
       -5,
       Minutes(6, 3.0),
       Minutes(18, 9.5),
       Horizon::kRisesOrSets},
      {"Quito",
       -0.1807,
       -78.4678,
       {2027, 12, 21},
       -5,
       Minutes(6, 7.9),
       Minutes(18, 16.0),
       Horizon::kRisesOrSets},
  };
  for (const HorizonCase& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.date.month));
    const LocalClock clock = LocalClock::Fixed(c.utcOffset);
    const double start = clock.InstantOf(c.date, 0);
    const double end = clock.InstantOf(AddDays(c.date, 1), 0);
    RiseSet sun;
    std::string error;
    ASSERT_TRUE(RiseAndSet(kSun, start, end, c.latitude, c.longitude, clock, sun, error)) << error;
    EXPECT_EQ(sun.horizon, c.horizon);
    EXPECT_EQ(sun.rises, c.sunrise != kNone);
    EXPECT_EQ(sun.sets, c.sunset != kNone);
    if (sun.rises) {
      EXPECT_EQ(sun.rise.moment.date, c.date);
      EXPECT_LE(std::abs(sun.rise.moment.minuteOfDay - c.sunrise), 1.0);
      EXPECT_EQ(sun.rise.utcOffset, c.utcOffset);
    }
    if (sun.sets) {
      EXPECT_LE(std::abs(sun.set.moment.minuteOfDay - c.sunset), 1.0);
    }
    // The Moon rises or sets on nearly every day at these latitudes, and
    // never comes up twice.
    RiseSet moon;
    ASSERT_TRUE(RiseAndSet(kMoon, start, end, c.latitude, c.longitude, clock, moon, error));
    if (std::abs(c.latitude) < 60) {
      EXPECT_TRUE(moon.rises || moon.sets);
    }
  }
}

// Worked out from a period's sky, every day's rising and setting is the one
// the library gives: at latitudes where the library's fast way serves both
// bodies, where it serves the Sun alone, beyond, on a clock that changes
// and on one of a half hour.
TEST(RiseAndSet, FromThePeriodsSkyAsTheLibraryGivesThem) {
  const ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "fat").string());
  std::string problem;
  const LocalClock london = ClockOfPlace("Europe/London", 0, zones, problem);
  ASSERT_EQ(problem, "");
  const LocalClock newYork = ClockOfPlace("America/New_York", -5, zones, problem);
  ASSERT_EQ(problem, "");
  const LocalClock india = LocalClock::Fixed(5.5);
  const LocalClock chatham = LocalClock::Fixed(12.75);
  struct Case {
    double latitude, longitude;
    const LocalClock& clock;
  };
  const Case cases[] = {
      {51.5074, -0.1278, london}, {40.7128, -74.006, newYork}, {19.076, 72.8777, india},
      {-43.95, -176.55, chatham}, {59.99, 10.75, london},      {-62.5, 150.0, chatham},
      {64.99, -18.0, london},     {69.6492, 18.9553, london},  {0.0, 179.9, india},
  };
  HorizonSky sky;
  sky.Sample(JulianDayUt({2027, 2, 25, 0, 0, 0}, 0), JulianDayUt({2027, 4, 10, 0, 0, 0}, 0));
  std::string error;
  for (const Case& c : cases) {
    for (int d = 0; d < 40; ++d) {
      const CivilDate date = AddDays({2027, 3, 1}, d);
      SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(date.day));
      const double start = c.clock.InstantOf(date, 0);
      const double end = c.clock.InstantOf(AddDays(date, 1), 0);
      for (const int body : {kSun, kMoon}) {
        RiseSet library;
        RiseSet shared;
        ASSERT_TRUE(RiseAndSet(body, start, end, c.latitude, c.longitude, c.clock, library, error));
        ASSERT_TRUE(
            RiseAndSet(body, start, end, c.latitude, c.longitude, c.clock, shared, error, &sky));
        EXPECT_EQ(shared, library) << body;
      }
    }
  }
}

struct TopocentricPlace {
  double rightAscension, declination, distance;
};

TopocentricPlace LibraryTopocentricPlace(int body, double t, double latitude, double longitude) {
  swe_set_topo(longitude, latitude, 0);
  double x[6] = {};
  char message[AS_MAXCH] = {};
  swe_calc_ut(t, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_TOPOCTR, x, message);
  return {x[0], x[1], x[2]};
}

// The sky's topocentric places are the library's to far below the arc
// second that would move a rising by a fraction of a second.
TEST(HorizonSky, PlacesAsTheLibraryComputesThem) {
  HorizonSky sky;
  const double from = JulianDayUt({2027, 1, 1, 0, 0, 0}, 0);
  sky.Sample(from, from + 40);
  ASSERT_TRUE(sky.Covers(from + 1));
  const std::pair<double, double> places[] = {{51.5, -0.1}, {-33.9, 18.4}, {64.0, -150.0}};
  for (const auto& [latitude, longitude] : places) {
    for (double t = from + 1; t < from + 39; t += 0.73) {
      for (const int body : {kSun, kMoon}) {
        SCOPED_TRACE(std::to_string(t) + " " + std::to_string(body));
        const HorizonSky::Place p = sky.PlaceAt(body, t, latitude, longitude);
        const TopocentricPlace q = LibraryTopocentricPlace(body, t, latitude, longitude);
        const double arcSecond = 1.0 / 3600;
        EXPECT_NEAR(std::remainder(p.rightAscension - q.rightAscension, 360.0) *
                        std::cos(q.declination * std::numbers::pi / 180),
                    0, 0.01 * arcSecond);
        EXPECT_NEAR(p.declination, q.declination, 0.01 * arcSecond);
        // A disc of the Moon a ten-millionth larger is 0.0001 arc second wider.
        EXPECT_NEAR(p.distance / q.distance, 1, 1e-7);
      }
    }
  }
}

TEST(Eclipses, TheFiveOf2027WithTheirKindsAndGreatestMoments) {
  const LocalClock utc = LocalClock::Fixed(0);
  std::vector<Eclipse> found;
  std::string error;
  ASSERT_TRUE(FindEclipses(utc.InstantOf({2027, 1, 1}, 0), utc.InstantOf({2028, 1, 1}, 0), 0, 0,
                           utc, found, error))
      << error;
  // The greatest eclipses as the library's global searches give them (UT).
  struct Expected {
    bool solar;
    EclipseKind kind;
    CivilDate date;
    double minutes;
  };
  const Expected expected[] = {
      {true, EclipseKind::kAnnular, {2027, 2, 6}, Minutes(15, 59.6)},
      {false, EclipseKind::kPenumbral, {2027, 2, 20}, Minutes(23, 12.9)},
      {false, EclipseKind::kPenumbral, {2027, 7, 18}, Minutes(16, 3.0)},
      {true, EclipseKind::kTotal, {2027, 8, 2}, Minutes(10, 6.7)},
      {false, EclipseKind::kPenumbral, {2027, 8, 17}, Minutes(7, 13.8)},
  };
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].solar, expected[i].solar);
    EXPECT_EQ(found[i].kind, expected[i].kind);
    EXPECT_EQ(found[i].greatest.moment.date, expected[i].date);
    EXPECT_LE(std::abs(found[i].greatest.moment.minuteOfDay - expected[i].minutes), 2.0);
  }
  // Total: the Moon covers more than the Sun's diameter; the solar eclipses
  // fall in Aquarius and Leo, the lunar ones opposite the Sun.
  EXPECT_GT(found[3].magnitude, 1.0);
  EXPECT_LT(found[0].magnitude, 1.0);
  EXPECT_EQ(SignOfLongitude(found[0].longitude), 11);
  EXPECT_EQ(SignOfLongitude(found[3].longitude), 5);
  EXPECT_EQ(SignOfLongitude(found[1].longitude), 6);
}

// Cairo sees the total eclipse of 2 August 2027 as a deep partial one;
// Melbourne is in the night then. The contacts were found by our own
// search: the instants the topocentric discs of the Sun and the Moon touch
// (their separation equal to the sum of their radii), 08:33:13 and
// 11:16:14 UT, with the least separation at 09:56:00 UT.
TEST(Eclipses, TheTotalEclipseOf2027SeenFromCairoNotFromMelbourne) {
  const LocalClock cairo = LocalClock::Fixed(3);  // EEST
  std::vector<Eclipse> found;
  std::string error;
  ASSERT_TRUE(FindEclipses(cairo.InstantOf({2027, 8, 1}, 0), cairo.InstantOf({2027, 8, 3}, 0),
                           30.0444, 31.2357, cairo, found, error))
      << error;
  ASSERT_EQ(found.size(), 1u);
  const Eclipse& e = found[0];
  ASSERT_TRUE(e.visible);
  EXPECT_EQ(e.begins.moment.date, (CivilDate{2027, 8, 2}));
  EXPECT_LE(std::abs(e.begins.moment.minuteOfDay - Minutes(11, 33.2)), 2.0);
  EXPECT_LE(std::abs(e.maximum.moment.minuteOfDay - Minutes(12, 56.0)), 2.0);
  EXPECT_LE(std::abs(e.ends.moment.minuteOfDay - Minutes(14, 16.2)), 2.0);
  EXPECT_GT(e.obscuration, 0.9);
  EXPECT_LT(e.obscuration, 1.0);
  EXPECT_EQ(e.begins.utcOffset, 3.0);

  const LocalClock melbourne = LocalClock::Fixed(10);
  ASSERT_TRUE(FindEclipses(melbourne.InstantOf({2027, 8, 1}, 0),
                           melbourne.InstantOf({2027, 8, 3}, 0), -37.8136, 144.9631, melbourne,
                           found, error));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].visible);
  EXPECT_LE(std::abs(found[0].greatest.moment.minuteOfDay - Minutes(20, 6.7)), 2.0);
}

// One search of the year serves every place and clock: the eclipses found
// from it are the ones each place's own search finds, seen from Cairo and
// not from Melbourne, over the year and over the month of the total one. A
// search that does not span the period is not taken.
TEST(Eclipses, OneSearchOfTheYearAsEachPlacesOwn) {
  EclipseSearch year;
  std::string error;
  ASSERT_TRUE(SearchEclipses(JulianDayUt({2026, 12, 30, 0, 0, 0}, 0),
                             JulianDayUt({2028, 1, 2, 0, 0, 0}, 0), year, error))
      << error;
  EclipseSearch spring;
  ASSERT_TRUE(SearchEclipses(JulianDayUt({2027, 1, 1, 0, 0, 0}, 0),
                             JulianDayUt({2027, 4, 1, 0, 0, 0}, 0), spring, error))
      << error;
  struct Case {
    double latitude, longitude, offset;
    CivilDate first, end;
    std::size_t count;
    bool totalSeen;
  };
  const Case cases[] = {
      {30.0444, 31.2357, 3, {2027, 1, 1}, {2028, 1, 1}, 5, true},
      {-37.8136, 144.9631, 10, {2027, 1, 1}, {2028, 1, 1}, 5, false},
      {30.0444, 31.2357, 3, {2027, 8, 1}, {2027, 9, 1}, 2, true},
      {-37.8136, 144.9631, 10, {2027, 8, 1}, {2027, 9, 1}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.first.month));
    const LocalClock clock = LocalClock::Fixed(c.offset);
    const double start = clock.InstantOf(c.first, 0);
    const double end = clock.InstantOf(c.end, 0);
    std::vector<Eclipse> own;
    ASSERT_TRUE(FindEclipses(start, end, c.latitude, c.longitude, clock, own, error)) << error;
    ASSERT_EQ(own.size(), c.count);
    const auto total = std::find_if(own.begin(), own.end(), [](const Eclipse& e) {
      return e.solar && e.kind == EclipseKind::kTotal;
    });
    ASSERT_NE(total, own.end());
    EXPECT_EQ(total->visible, c.totalSeen);
    for (const EclipseSearch* searched : {&year, &spring}) {
      std::vector<Eclipse> shared;
      ASSERT_TRUE(
          FindEclipses(start, end, c.latitude, c.longitude, clock, shared, error, searched));
      EXPECT_EQ(shared, own);
    }
  }
}

}  // namespace
}  // namespace orbidex::astro
