// The files the build puts into the package directory: HOLIDAYS.DAT and the
// sample planner.
#include <gtest/gtest.h>

#include "astro/planner_positions.h"
#include "planner_fixtures.h"
#include "siblings/zereruze/planner_holidays.h"
#include "siblings/zereruze/planner_layout.h"
#include "support/files.h"

namespace orbidex::zereruze {
namespace {

using orbidex::test::PackageFile;

// The shipped file holds the person's own kind of dates, as examples; the
// public holidays come from the place of use.
TEST(PackageHolidays, ExampleLinesOfOwnDatesWithTheEndMarker) {
  const std::string file = PackageFile("HOLIDAYS.DAT");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(file.size() - 13), "999999,null\r\n");
  const auto lines = ReadHolidayLines(file);
  ASSERT_GE(lines.size(), 4u);
  for (const HolidayLine& l : lines) {
    if (l.endMarker) continue;
    HolidayDate date;
    EXPECT_TRUE(ParseHolidayDate(l.date, date)) << l.date;
    EXPECT_LE(l.line1.size(), 42u) << l.line1;
    EXPECT_LE(l.line2.size(), 30u) << l.line2;
    for (const char* publicDay : {"Independence", "Christmas", "New Year", "Labor"})
      EXPECT_EQ(l.line1.find(publicDay), std::string::npos) << l.line1;
  }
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
  ASSERT_TRUE(astro::AddNatalNode(inputs.chart, error)) << error;
  const astro::LocalClock clock = astro::ClockOfPlace(
      inputs.details.useZone, inputs.details.useUtcOffset, astro::ZoneDatabase(), error);
  ASSERT_TRUE(astro::ComputePlannerPositions(inputs.details, clock, inputs.positions, error))
      << error;
  ASSERT_TRUE(astro::AddPersonalEvents(inputs.chart, clock, inputs.positions, error)) << error;
  const PlannerPeriod period = PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear);
  inputs.holidays = PlannerHolidays(ReadHolidayLines(PackageFile("HOLIDAYS.DAT")),
                                    inputs.details.holidayRegion, period);
  // Independence Day from the sample person's region, a birthday from the file.
  const auto on = [&](int day) {
    std::string titles;
    for (const PlannerHoliday& h : inputs.holidays)
      if (h.date == CivilDate{2027, 7, day}) titles += h.line1 + ";";
    return titles;
  };
  EXPECT_EQ(on(4), "Independence Day;");
  EXPECT_EQ(on(18), "Sam's birthday;");
  EXPECT_EQ(planner, PlannerFileBytes(BuildPlannerPages(inputs)));
  EXPECT_EQ(PlannerFileName(inputs.details.baseName, inputs.details.plannerSize,
                            inputs.details.plannerMonth),
            "SAMPLE.B07");
  EXPECT_NE(planner.substr(0, 74 * 52).find(inputs.details.name), std::string::npos);
}

}  // namespace
}  // namespace orbidex::zereruze
