// Room to write in: every day page of a year keeps its hours from 8:00 to
// 20:00 with a free line after each, the most crowded day of the year
// included, and the address pages' lines are as far apart as the hours'.
#include <gtest/gtest.h>

#include <set>

#include "planner_fixtures.h"
#include "siblings/zereruze/planner_layout.h"

namespace orbidex::zereruze {
namespace {

using test::Computed;
using test::PageText;
using test::Person;

bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The hours a page gives a line to write on with a free line after it.
std::set<int> WritableHours(const Page& page) {
  std::set<int> hours;
  for (int line = 1; line + 1 < kPlannerPageLines; ++line) {
    const std::string& l = page.Line(line);
    if (l.find(":00  . .") == 3 && Blank(page.Line(line + 1))) hours.insert(std::stoi(l.substr(1)));
  }
  return hours;
}

void ExpectRoomToWrite(const Page& page) {
  const std::set<int> hours = WritableHours(page);
  for (int h = 8; h <= 20; ++h)
    EXPECT_TRUE(hours.count(h)) << h << ":00 has no room\n" << PageText(page);
  EXPECT_EQ(page.Line(kPlannerPageLines).substr(0, 9), "Pat Smith");
}

// How much a day gives its page to list: events, transits, void of course
// and the slow passages within orb.
int Crowd(const PlannerInputs& inputs, const astro::DayPositions& day) {
  int items = static_cast<int>(day.events.size());
  const std::int32_t at = astro::DayNumber(day.date);
  for (const astro::VoidOfCourse& v : inputs.positions.voids)
    items += astro::DayNumber(v.begins.date) <= at && at <= astro::DayNumber(v.ends.date);
  for (const astro::TransitPassage& p : inputs.positions.passages)
    items += p.body >= astro::kJupiter && astro::DayNumber(p.from) <= at &&
             at <= astro::DayNumber(p.until);
  return items;
}

TEST(WritingRoom, EveryDayPageOfAYearKeepsItsHoursTheMostCrowdedWithNineHolidaysToo) {
  PlannerInputs crowdedMonth;
  CivilDate crowdedDay{};
  int most = -1;
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE("month " + std::to_string(month));
    const PlannerInputs inputs = Computed(Person("SMITH", 'B', month, 2027));
    const PlannerPages pages = BuildPlannerPages(inputs);
    const auto plan = PlanPages(PeriodOf(month, 2027));
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == PageKind::kDay) ExpectRoomToWrite(pages[i]);
    for (const astro::DayPositions& day : inputs.positions.days)
      if (const int crowd = Crowd(inputs, day); crowd > most) {
        most = crowd;
        crowdedDay = day.date;
        crowdedMonth = inputs;
      }
  }
  ASSERT_GT(most, 12);

  // The busiest day with as many holiday lines as a day page shows.
  SCOPED_TRACE("the most crowded day, " + LongDate(crowdedDay));
  for (int h = 0; h < 9; ++h)
    crowdedMonth.holidays.push_back({crowdedDay, "Reminder " + std::to_string(h + 1), ""});
  const PlannerPages pages = BuildPlannerPages(crowdedMonth);
  const auto plan = PlanPages(PeriodOf(crowdedDay.month, 2027));
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].kind == PageKind::kDay && plan[i].date == crowdedDay) {
      ExpectRoomToWrite(pages[i]);
      const std::string text = PageText(pages[i]);
      EXPECT_NE(text.find("* Reminder 9"), std::string::npos) << text;
      EXPECT_NE(text.find("Slow transits in orb"), std::string::npos) << text;
    }
}

TEST(WritingRoom, AddressLinesAreAsFarApartAsTheHours) {
  const PlannerInputs inputs = Computed(Person("SMITH", 'B', 7, 2027));
  const PlannerPages pages = BuildPlannerPages(inputs);
  const auto plan = PlanPages(PeriodOf(7, 2027));
  std::size_t addresses = 0;
  std::size_t day = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].kind == PageKind::kAddresses && addresses == 0) addresses = i;
    if (plan[i].kind == PageKind::kDay && day == 0) day = i;
  }
  std::vector<int> hourLines;
  for (int line = 1; line < kPlannerPageLines; ++line)
    if (pages[day].Line(line).find(":00  . .") == 3) hourLines.push_back(line);
  ASSERT_GE(hourLines.size(), 2u);
  const int hourPitch = hourLines[1] - hourLines[0];

  const Page& page = pages[addresses];
  std::vector<int> writing;
  int names = 0;
  for (int line = 4; line < kPlannerPageLines; ++line) {
    if (page.Line(line).find(". . .") != std::string::npos) writing.push_back(line);
    names += page.Line(line).substr(0, 6) == " Name ";
  }
  EXPECT_GE(names, 7) << PageText(page);
  for (std::size_t i = 1; i < writing.size(); ++i)
    EXPECT_EQ(writing[i] - writing[i - 1], hourPitch) << PageText(page);
}

}  // namespace
}  // namespace orbidex::zereruze
