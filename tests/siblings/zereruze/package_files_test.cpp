// The files the build puts into the package directory: HOLIDAYS.DAT and the
// sample planner.
#include <gtest/gtest.h>

#include "astro/planner_positions.h"
#include "planner_fixtures.h"
#include "siblings/zereruze/month_ahead.h"
#include "siblings/zereruze/planner_layout.h"
#include "siblings/zereruze/us_holidays.h"
#include "support/files.h"

namespace orbidex::zereruze {
namespace {

using orbidex::test::PackageFile;

TEST(PackageHolidays, ThreeYearsOfHolidaysOnlyWithTheEndMarker) {
  const std::string file = PackageFile("HOLIDAYS.DAT");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(file.size() - 13), "999999,null\r\n");
  const auto lines = ReadHolidayLines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.size(), 39u);  // 12, 15 and 12 dates; the end marker is not one
  // The first year's lines, and the other two years' ends, as they must read.
  const std::string first2026 =
      "260101,New Year's Day\r\n"
      "260119,Martin Luther King Jr. Day\r\n"
      "260216,Washington's Birthday/Presidents' Day\r\n"
      "260525,Memorial Day\r\n"
      "260619,Juneteenth National Independence Day\r\n"
      "260703,Independence Day/observed\r\n"
      "260704,Independence Day\r\n"
      "260907,Labor Day\r\n"
      "261012,Columbus Day\r\n"
      "261111,Veterans Day\r\n"
      "261126,Thanksgiving Day\r\n"
      "261225,Christmas Day\r\n";
  EXPECT_EQ(file.substr(0, first2026.size()), first2026);
  EXPECT_NE(file.find("271224,Christmas Day/observed\r\n271225,Christmas Day\r\n"),
            std::string::npos);
  EXPECT_NE(file.find("281225,Christmas Day\r\n999999,null\r\n"), std::string::npos);
  // The clocks change by the planner's own time zone, not by this file.
  EXPECT_EQ(file.find("Daylight"), std::string::npos);
  EXPECT_EQ(file.find("Clocks"), std::string::npos);
}

TEST(PackageHolidays, DatesOfTheRulesOnTheirWeekdays) {
  const auto lines = ReadHolidayLines(PackageHolidaysFile(2026, 3));
  std::map<std::string, std::string> titles;
  for (const HolidayLine& l : lines) {
    titles[l.date] += l.line1 + "/" + l.line2 + ";";
    HolidayDate date;
    ASSERT_TRUE(ParseHolidayDate(l.date, date)) << l.date;
    EXPECT_TRUE(date.year >= 2026 && date.year <= 2028) << l.date;
    EXPECT_GE(l.line1.size(), l.line2.size());
    EXPECT_LE(l.line1.size(), 42u) << l.line1;
    EXPECT_LE(l.line2.size(), 30u) << l.line2;
    const int weekday = Weekday({date.year, date.month, date.day});
    // The titles name no weekday.
    for (int w = 0; w < 7; ++w)
      EXPECT_EQ(l.line1.find(WeekdayName(w)), std::string::npos) << l.line1;
    if (l.line2 == "observed") {
      EXPECT_LT(weekday, 5) << l.date;
    }
  }
  struct Case {
    const char* date;
    const char* title;
  };
  for (const Case& c :
       {Case{"260119", "Martin Luther King Jr. Day"}, Case{"260525", "Memorial Day"},
        Case{"260703", "Independence Day/observed"}, Case{"261126", "Thanksgiving Day"},
        Case{"270215", "Washington's Birthday"}, Case{"270705", "Independence Day/observed"},
        Case{"271231", "New Year's Day/observed"}, Case{"280904", "Labor Day"},
        Case{"281009", "Columbus Day"}, Case{"281110", "Veterans Day/observed"},
        Case{"281123", "Thanksgiving Day"}})
    EXPECT_NE(titles[c.date].find(c.title), std::string::npos) << c.date << " " << titles[c.date];
  EXPECT_EQ(titles.count("290101"), 0u);
}

TEST(NthWeekday, FirstLastAndLeapFebruary) {
  EXPECT_EQ(NthWeekday(2027, 5, 0, -1), (CivilDate{2027, 5, 31}));
  EXPECT_EQ(NthWeekday(2028, 2, 1, -1), (CivilDate{2028, 2, 29}));
  EXPECT_EQ(NthWeekday(2027, 11, 3, 4), (CivilDate{2027, 11, 25}));
  EXPECT_EQ(NthWeekday(2026, 3, 6, 2), (CivilDate{2026, 3, 8}));
}

TEST(SamplePlanner, TheSamplePersonsBookletForJulyInThePackage) {
  const std::string planner = PackageFile("SAMPLE.B07");
  test::ExpectPlannerFile(planner);

  // It is what the page builder makes of the package's own files.
  const auto natal = astro::ReadNatalFile(PackageFile("SAMPLE.NAT"));
  ASSERT_TRUE(natal.ok()) << natal.error;
  PlannerInputs inputs;
  inputs.details = natal.details;
  inputs.chart = natal.chart;
  std::string error;
  const astro::LocalClock clock = astro::ClockOfPlace(
      inputs.details.useZone, inputs.details.useUtcOffset, astro::ZoneDatabase(), error);
  ASSERT_TRUE(astro::ComputePlannerPositions(inputs.details, clock, inputs.positions, error))
      << error;
  ASSERT_TRUE(astro::AddPersonalEvents(inputs.chart, clock, inputs.positions, error)) << error;
  const PlannerPeriod period = PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear);
  inputs.holidays = HolidaysInPeriod(ReadHolidayLines(PackageFile("HOLIDAYS.DAT")), period);
  EXPECT_FALSE(inputs.holidays.empty());
  inputs.ahead = SkyOfMonthAhead(inputs, astro::ZoneDatabase());
  EXPECT_EQ(planner, PlannerFileBytes(BuildPlannerPages(inputs)));
  EXPECT_EQ(PlannerFileName(inputs.details.baseName, inputs.details.plannerSize,
                            inputs.details.plannerMonth),
            "SAMPLE.B07");
  EXPECT_NE(planner.substr(0, 74 * 52).find(inputs.details.name), std::string::npos);
}

}  // namespace
}  // namespace orbidex::zereruze
