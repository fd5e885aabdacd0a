/*
 * Checks calendar arithmetic, body positions, house cusps and the parsing of typed places and
 * offsets, partly against the Swiss Ephemeris called directly and partly against worked values.
 * Most astronomical cases start from a civil time and a UTC offset, which JulianDayUt turns into
 * the one number that BodyAt, AllBodiesAt and ComputeHouses take. Difference folds the gap between
 * two longitudes, so that a pair on either side of 0 degrees counts as close.
 */
#include "astro/ephemeris.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "astro/natal_file/coordinates.h"

namespace orbidex::astro {
namespace {

constexpr double kArcsecond = 1.0 / 3600.0;

// 359.9999 and 0.0001 come out 0.0002 apart, not 359.9998; opposite points give 180.
double Difference(double a, double b) { return std::fabs(SignedAngle(a - b)); }

// EXPECT_TRUE, because gtest allows ASSERT_TRUE only in functions returning void; after a failure
// the caller goes on with whatever the array holds.
std::array<BodyPosition, kBodyCount> Bodies(double jd) {
  std::array<BodyPosition, kBodyCount> p;
  std::string error;
  EXPECT_TRUE(AllBodiesAt(jd, p, &error)) << error;
  return p;
}

TEST(Calendar, DayNumbersAgreeWithTheEphemerisCalendar) {
  struct Case {
    // 1900 has no 29 February, 2000 has one. 10 October 1582 falls among the days skipped when the
    // Gregorian calendar came in, so it needs the Gregorian rules carried backwards, as does the
    // year -100.
    int year, month, day;
  } cases[] = {{1800, 1, 1},   {1899, 12, 31}, {1900, 2, 28},  {1900, 3, 1},  {1970, 1, 1},
               {2000, 2, 29},  {2000, 3, 1},   {2023, 12, 31}, {2024, 2, 29}, {2100, 3, 1},
               {2399, 12, 31}, {1582, 10, 10}, {-100, 3, 1}};
  for (const Case& c : cases) {
    const double reference = swe_julday(c.year, c.month, c.day, 0.0, SE_GREG_CAL);
    EXPECT_DOUBLE_EQ(JulianDayUt({c.year, c.month, c.day, 0, 0, 0}, 0.0), reference)
        << c.year << "-" << c.month << "-" << c.day;
    const CivilDate back = DateFromDayNumber(DayNumber({c.year, c.month, c.day}));
    EXPECT_EQ(back, (CivilDate{c.year, c.month, c.day}));
  }
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  EXPECT_EQ(AddDays({2023, 12, 31}, 1), (CivilDate{2024, 1, 1}));
  EXPECT_EQ(AddDays({2024, 3, 1}, -1), (CivilDate{2024, 2, 29}));
}

// The same instant written as different local times must give the same
// positions: the offset, midnight, month, year and leap-day boundaries.
TEST(LocalTime, SameInstantGivesSamePositions) {
  struct Case {
    LocalDateTime local;
    double offset;
    // Offsets count hours east of Greenwich, so UT is local time less the offset: 03:00 at +5.5 is
    // 21:30 the day before.
    LocalDateTime ut;
  } cases[] = {
      {{2000, 1, 1, 7, 0, 0}, -5.0, {2000, 1, 1, 12, 0, 0}},
      {{2000, 1, 1, 17, 30, 0}, +5.5, {2000, 1, 1, 12, 0, 0}},
      {{2000, 1, 1, 3, 0, 0}, +5.5, {1999, 12, 31, 21, 30, 0}},
      {{1999, 12, 31, 21, 0, 0}, -5.0, {2000, 1, 1, 2, 0, 0}},
      {{2000, 2, 29, 23, 15, 0}, -3.5, {2000, 3, 1, 2, 45, 0}},
      {{2024, 3, 1, 1, 0, 0}, +9.0, {2024, 2, 29, 16, 0, 0}},
      {{2024, 2, 29, 22, 0, 0}, -10.0, {2024, 3, 1, 8, 0, 0}},
      {{2023, 3, 1, 4, 45, 0}, +5.75, {2023, 2, 28, 23, 0, 0}},
      {{2024, 12, 31, 23, 59, 0}, -0.5, {2025, 1, 1, 0, 29, 0}},
  };
  for (const Case& c : cases) {
    const double local = JulianDayUt(c.local, c.offset);
    const double ut = JulianDayUt(c.ut, 0.0);
    // Near 2.45 million a double steps by about 4.7e-10 day, or 40 microseconds, so this allows
    // two such steps of rounding.
    EXPECT_NEAR(local, ut, 1e-9) << c.local.year << "-" << c.local.month << "-" << c.local.day;
    const auto a = Bodies(local);
    const auto b = Bodies(ut);
    for (int body = 0; body < kBodyCount; ++body)
      EXPECT_LE(Difference(a[body].longitude, b[body].longitude), kArcsecond) << BodyName(body);

    // Starts from the UT value, so it does not merely undo the first conversion. An instant a few
    // microseconds short of 07:00 must not come back as 06:59.
    const LocalDateTime back = LocalFromJulianDay(ut, c.offset);
    EXPECT_EQ(back.year, c.local.year);
    EXPECT_EQ(back.month, c.local.month);
    EXPECT_EQ(back.day, c.local.day);
    EXPECT_EQ(back.hour, c.local.hour);
    EXPECT_EQ(back.minute, c.local.minute);
  }
}

TEST(Ephemeris, SunAtJ2000) {
  // 2000-01-01 07:00 at UTC-5 is 12:00 UT, JD 2451545.0; the apparent Sun
  // stands near 280°22'.
  const double jd = JulianDayUt({2000, 1, 1, 7, 0, 0}, -5.0);
  // Compared exactly: 7 and 5 hours are no exact binary fractions of a day, yet the result must be
  // the whole number.
  EXPECT_EQ(jd, 2451545.0);
  BodyPosition sun;
  ASSERT_TRUE(BodyAt(jd, kSun, sun));
  EXPECT_NEAR(sun.longitude, 280.37, 0.01);
  EXPECT_NEAR(sun.speed, 1.019, 0.001);
  EXPECT_EQ(SignOfLongitude(sun.longitude), 10);  // Capricorn

  double direct[6];
  char message[AS_MAXCH];
  ASSERT_GE(swe_calc_ut(2451545.0, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, direct, message), 0);
  EXPECT_LE(Difference(sun.longitude, direct[0]), kArcsecond);
}

TEST(Ephemeris, RejectsUnknownBodies) {
  BodyPosition p;
  std::string error;
  // The bodies are numbered 0 to 9. To the library 10 is the mean node and -1 the obliquity and
  // nutation, so it would answer both; the range has to be checked before it is asked.
  EXPECT_FALSE(BodyAt(2451545.0, 10, p, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(BodyAt(2451545.0, -1, p));
}

TEST(Houses, PlacidusAtTemperateLatitudes) {
  const double jd = JulianDayUt({1980, 6, 15, 14, 30, 0}, 1.0);
  const Houses h = ComputeHouses(jd, 48.85, 2.35);
  EXPECT_FALSE(h.equalHouses);
  // cusps[k] opens house k + 1, so indexes 0, 6 and 9 are the first, seventh and tenth houses.
  EXPECT_NEAR(h.cusps[0], h.ascendant, 1e-9);
  EXPECT_NEAR(h.cusps[9], h.midheaven, 1e-9);
  EXPECT_NEAR(Difference(h.cusps[6], h.cusps[0]), 180.0, 1e-9);
  // Placidus houses are unequal away from the equator.
  EXPECT_GT(std::fabs(Difference(h.cusps[1], h.cusps[0]) - 30.0), 1.0);
}

// Placidus cusps exist up to 90 degrees less the obliquity (66.56 then):
// a birth in Rovaniemi, 66.50N, gets them, as the library computes them.
TEST(Houses, PlacidusUpToThePolarCircle) {
  const double jd = JulianDayUt({1990, 6, 15, 9, 30, 0}, 3.0);
  // The obliquity changes slowly, so the limit depends on the date; 66.50 lies only 0.058 below
  // it.
  EXPECT_NEAR(PlacidusLatitudeLimit(jd), 66.558, 0.001);
  const Houses h = ComputeHouses(jd, 66.50, 25.7294);
  EXPECT_FALSE(h.equalHouses);
  // The last six cusps are the first six plus 180 degrees. This near the limit the first house
  // spans about 12 degrees and the fourth 56.
  const std::array<double, 12> expected = {145.9577, 158.2393, 177.1496, 208.5370,
                                           264.5719, 301.5719, 325.9577, 338.2393,
                                           357.1496, 28.5370,  84.5719,  121.5719};
  for (std::size_t k = 0; k < 12; ++k)
    EXPECT_NEAR(h.cusps[k], expected[k], 1e-3) << "house " << k + 1;
}

TEST(Houses, EqualHousesNearThePoles) {
  const double jd = JulianDayUt({1980, 6, 15, 14, 30, 0}, 1.0);
  // 66.57 is just past the limit; testing it north and south shows that the sign of the latitude
  // does not matter.
  for (double latitude : {66.57, 70.0, -66.57, -75.0}) {
    const Houses h = ComputeHouses(jd, latitude, 18.9);
    EXPECT_TRUE(h.equalHouses) << latitude;
    for (int k = 0; k < 12; ++k)
      EXPECT_NEAR(Difference(h.cusps[k], h.ascendant + 30.0 * k), 0.0, 1e-9) << latitude;
  }
}

TEST(Angles, SignsHousesAndDegrees) {
  struct SignCase {
    double longitude;
    int sign;
  } signs[] = {{0, 1}, {29.99, 1}, {30, 2}, {180, 7}, {359.99, 12}, {360, 1}, {-45, 11}};
  // A sign owns its first degree, so 30 is already sign 2. -45 is 315, and 315 / 30 = 10.5 gives
  // sign 11.
  for (const SignCase& c : signs) EXPECT_EQ(SignOfLongitude(c.longitude), c.sign) << c.longitude;

  std::array<double, 12> cusps;
  // The cusps run 350, 20, 50 and on to 320, so house 1 spans 0 degrees. A house owns its opening
  // cusp but not the next one: 20.0 is in house 2.
  for (int k = 0; k < 12; ++k) cusps[k] = NormalizeDegrees(350.0 + 30.0 * k);
  EXPECT_EQ(HouseOfLongitude(355.0, cusps), 1);
  EXPECT_EQ(HouseOfLongitude(19.9, cusps), 1);
  EXPECT_EQ(HouseOfLongitude(20.0, cusps), 2);
  EXPECT_EQ(HouseOfLongitude(349.0, cusps), 12);

  int degrees = 0, minutes = 0;
  DegreesInSign(280.368919, degrees, minutes);
  EXPECT_EQ(degrees, 10);
  EXPECT_EQ(minutes, 22);
  // Minutes are cut, not rounded: rounding would give 30 degrees 0 minutes, which belongs to the
  // next sign.
  DegreesInSign(59.9999999, degrees, minutes);
  EXPECT_EQ(degrees, 29);
  EXPECT_EQ(minutes, 59);
}

TEST(Coordinates, TypedPlacesAndOffsets) {
  struct Case {
    // The byte F8 is the DOS degree sign. Its literal is split there because a hex escape would
    // swallow the digits 12 as well.
    const char* text;
    bool latitude;
    bool ok;
    double value;
  } cases[] = {
      {"40.7128", true, true, 40.7128},
      {"-33.87", true, true, -33.87},
      {"40N43", true, true, 40 + 43 / 60.0},
      {"33 52 S", true, true, -(33 + 52 / 60.0)},
      {"74W00'22", false, true, -(74 + 22 / 3600.0)},
      {"74E30", false, true, 74.5},
      {"151\xF8"
       "12'E",
       false, true, 151.2},
      {"91N", true, false, 0},
      {"40N61", true, false, 0},
      {"-40N", true, false, 0},
      {"N40", true, false, 0},
      {"40E", true, false, 0},
      {"", true, false, 0},
      {"181", false, false, 0},
      {"12.5N30", true, false, 0},
  };
  for (const Case& c : cases) {
    double value = 0;
    const bool ok = c.latitude ? ParseLatitude(c.text, value) : ParseLongitude(c.text, value);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok && c.ok) {
      EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
  }
  EXPECT_EQ(FormatLatitude(40.7128), "40N42'46\"");
  // 0.006 degree is 21.6 seconds, so the seconds are rounded here, not cut.
  EXPECT_EQ(FormatLongitude(-74.006), "74W00'22\"");

  struct OffsetCase {
    const char* text;
    bool ok;
    double hours;
  } offsets[] = {{"-5", true, -5},       {"+5.5", true, 5.5},      {"5:30", true, 5.5},
                 {"-03:30", true, -3.5}, {"UTC+5:45", true, 5.75}, {"0", true, 0},
                 {"15", false, 0},       {"5:60", false, 0},       {"five", false, 0},
                 {"", false, 0}};
  for (const OffsetCase& c : offsets) {
    // No accepted offset is 99, so a parser that reports success without storing a value is
    // caught, even for "0".
    double hours = 99;
    EXPECT_EQ(ParseUtcOffset(c.text, hours), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(hours, c.hours) << c.text;
    }
  }
  EXPECT_EQ(FormatUtcOffset(-5), "-05:00");
  EXPECT_EQ(FormatUtcOffset(5.5), "+05:30");
  EXPECT_EQ(FormatUtcOffset(0), "+00:00");
  double back = 0;
  // 20 / 60 has no exact binary form, so the text "+05:20" must read back as the very double that
  // RoundToMinute gives.
  ASSERT_TRUE(ParseUtcOffset(FormatUtcOffset(5 + 20 / 60.0), back));
  EXPECT_EQ(back, RoundToMinute(5 + 20 / 60.0));
}

}  // namespace
}  // namespace orbidex::astro
