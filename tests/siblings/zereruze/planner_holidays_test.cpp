// The public holidays of the person's holiday region and the dates of
// HOLIDAYS.DAT on the planner's pages.
#include "siblings/zereruze/planner_holidays.h"

#include <gtest/gtest.h>

#include "planner_fixtures.h"
#include "siblings/zereruze/planner_layout.h"

namespace orbidex::zereruze {
namespace {

using test::Computed;
using test::PageText;
using test::Person;

constexpr const char* kOwnDates =
    "270126,Sam's birthday/party at six\r\n"
    "310815,Our anniversary\r\n"
    "999999,null\r\n";

// The pages of a planner for the period with the region's holidays and the
// dates above.
PlannerPages PagesFor(int month, int year, const std::string& region) {
  astro::NatalDetails details = Person("HOLS", 'B', month, year);
  details.holidayRegion = region;
  PlannerInputs inputs = Computed(details);
  inputs.holidays = PlannerHolidays(ReadHolidayLines(kOwnDates), region, PeriodOf(month, year));
  return BuildPlannerPages(inputs);
}

std::string PageOf(const PlannerPages& pages, const PlannerPeriod& period, PageKind kind,
                   const CivilDate& date = {}) {
  const std::vector<PageSpec> plan = PlanPages(period);
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].kind == kind && (kind != PageKind::kDay || plan[i].date == date))
      return PageText(pages[i]);
  ADD_FAILURE() << "no such page";
  return {};
}

std::string AllText(const PlannerPages& pages) {
  std::string text;
  for (const Page& page : pages) text += PageText(page);
  return text;
}

TEST(PlannerHolidays, MelbourneInJanuaryHasAustraliaDayAndNoUsHoliday) {
  const PlannerPages pages = PagesFor(1, 2027, "au-vic_en-gb");
  const std::string day26 = PageOf(pages, PeriodOf(1, 2027), PageKind::kDay, {2027, 1, 26});
  // The region's holiday first, then the person's own line of that day.
  const std::size_t australia = day26.find("* Australia Day");
  ASSERT_NE(australia, std::string::npos) << day26;
  EXPECT_LT(australia, day26.find("* Sam's birthday"));
  EXPECT_NE(day26.find("party at six"), std::string::npos);
  const std::string all = AllText(pages);
  EXPECT_NE(all.find("New Year's Day"), std::string::npos);
  for (const char* us : {"Martin Luther", "Washington", "Inauguration"})
    EXPECT_EQ(all.find(us), std::string::npos) << us;
  EXPECT_EQ(PageOf(pages, PeriodOf(1, 2027), PageKind::kDay, {2027, 1, 27}).find("Australia"),
            std::string::npos);
}

TEST(PlannerHolidays, MunichForTheYear2031HasBavariasHolidaysOf2031) {
  const PlannerPages pages = PagesFor(0, 2031, "de-by_de");
  const std::string list = PageOf(pages, PeriodOf(0, 2031), PageKind::kYearHolidays);
  // Epiphany and Corpus Christi are Bavaria's; Good Friday of 2031 falls on
  // 11 April, Whit Monday on 2 June.
  for (const char* line :
       {" Mon  6 Jan  Heilige Drei K", " Fri 11 Apr  Karfreitag", " Mon  2 Jun  Pfingstmontag",
        " Thu 12 Jun  Fronleichnam", " Fri 15 Aug  Maria Himmelfahrt", " Sat  1 Nov  Allerheiligen",
        " Fri  3 Oct  Tag der Deutschen Einheit"})
    EXPECT_NE(list.find(line), std::string::npos) << line << "\n" << list;
  EXPECT_NE(list.find("Our anniversary"), std::string::npos);
  EXPECT_EQ(list.find("Sam's birthday"), std::string::npos);  // a date of 2027
}

TEST(PlannerHolidays, AnEmptiedRegionShowsOnlyTheOwnDates) {
  for (const char* region : {"", "no-such_region"}) {
    const PlannerPages pages = PagesFor(1, 2027, region);
    const std::string all = AllText(pages);
    EXPECT_EQ(all.find("New Year"), std::string::npos) << region;
    EXPECT_EQ(all.find("Australia Day"), std::string::npos) << region;
    EXPECT_NE(
        PageOf(pages, PeriodOf(1, 2027), PageKind::kDay, {2027, 1, 26}).find("* Sam's birthday"),
        std::string::npos)
        << region;
  }
  const PlannerPages none = PagesFor(0, 2029, "");
  EXPECT_NE(PageOf(none, PeriodOf(0, 2029), PageKind::kYearHolidays)
                .find("No public holidays of the place of use and"),
            std::string::npos);
}

}  // namespace
}  // namespace orbidex::zereruze

namespace orbidex::zereruze {
namespace {

// An older package's HOLIDAYS.DAT of US holidays is read as before: its lines
// stay on their days beside the region's, and one the region names too is
// not shown twice.
TEST(PlannerHolidays, AnOlderFilesUsLinesStayOnTheirDays) {
  const std::string older =
      "270101,New Year's Day\r\n"
      "270118,Martin Luther King Jr. Day\r\n"
      "270704,Independence Day\r\n"
      "270705,Independence Day/observed\r\n"
      "999999,null\r\n";
  struct Case {
    const char* region;
    int month;
    int day;
    const char* titles;
  };
  for (const Case& c : {
           Case{"au-vic_en-gb", 1, 1, "New Year's Day/;"},
           Case{"au-vic_en-gb", 1, 18, "Martin Luther King Jr. Day/;"},
           Case{"au-vic_en-gb", 1, 26, "Australia Day/;"},
           Case{"us_en-us", 7, 4, "Independence Day/;"},
           Case{"us_en-us", 7, 5, "Independence Day/observed;"},
           Case{"", 7, 4, "Independence Day/;"},
       }) {
    std::string titles;
    for (const PlannerHoliday& h :
         PlannerHolidays(ReadHolidayLines(older), c.region, PeriodOf(c.month, 2027)))
      if (h.date == CivilDate{2027, c.month, c.day}) titles += h.line1 + "/" + h.line2 + ";";
    EXPECT_EQ(titles, c.titles) << c.region << " " << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace orbidex::zereruze
