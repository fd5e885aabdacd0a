/*
 * Builds planners from computed test charts and checks their page plan, page texts and file bytes.
 * PlanPages tells what kind of page stands at each index and for which date, and BuildPlannerPages
 * gives the texts in the same order, so the tests find a slot in the plan and read the page at its
 * index. Both must therefore come from the same month and year. Page texts are compared at fixed
 * lines and columns, so a change of layout has to be followed here.
 */
#include "siblings/zereruze/planner_pages.h"
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "planner_fixtures.h"
#include "siblings/zereruze/horizon_text.h"
#include "siblings/zereruze/month_ahead.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/planner_layout.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {
namespace {

using test::Computed;
using test::ExpectPlannerFile;
using test::PageText;
using test::Person;

bool Shows(const Page& page, const std::string& text) {
  return PageText(page).find(text) != std::string::npos;
}

TEST(PlannerFileName, BaseNameSizeLetterAndMonth) {
  struct Case {
    const char* base;
    char size;
    int month;
    const char* name;
  };
  // Month 0 stands for the whole year and is written as 00. Other months are padded to two digits,
  // and letters are put in upper case: "jones", 'p' and 1 give JONES.P01.
  for (const Case& c : {Case{"SMITH", 'B', 7, "SMITH.B07"}, Case{"SMITH", 'B', 0, "SMITH.B00"},
                        Case{"SMITH", 'P', 12, "SMITH.P12"}, Case{"SMITH", 'W', 3, "SMITH.W03"},
                        Case{"jones", 'p', 1, "JONES.P01"}, Case{"A", 'B', 10, "A.B10"}})
    EXPECT_EQ(PlannerFileName(c.base, c.size, c.month), c.name) << c.name;
}

TEST(PlannerFile, RecordsOfFiftyPageCodesAndCrLf) {
  // February 2028 has 29 days and July 31, yet both planners must come to 80 pages.
  for (const auto& details : {Person("SMITH", 'B', 7, 2027), Person("SMITH", 'P', 2, 2028)}) {
    PlannerInputs inputs = Computed(details);
    inputs.holidays = {{{details.plannerYear, details.plannerMonth, 14}, "Birthday", "Ann"}};
    const PlannerPages pages = BuildPlannerPages(inputs);
    ASSERT_EQ(pages.size(), 80u);
    ExpectPlannerFile(PlannerFileBytes(pages));
  }
}

TEST(PlannerFile, TextsOfAnyBytesStayWithinTheFontsCodes) {
  std::string every;
  // Starts at 1 to leave out the null byte. The 255 bytes include CR and LF, which would break the
  // file's records if they reached a page as they are.
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  astro::NatalDetails details = Person("ODD", 'W', 7, 2027);
  PlannerInputs inputs = Computed(details);
  // The texts are replaced after the chart is computed, so the odd bytes touch the printing and
  // not the calculation.
  inputs.details.name = every;
  inputs.details.usePlace = every;
  inputs.details.birthPlace = every;
  // Index 3 is 4 July, the day of the first holiday below, so its page has to cope with several
  // such texts at once.
  inputs.positions.days[3].moonPhaseName = every;
  inputs.holidays = {{{2027, 7, 4}, every, every.substr(100)}, {{2027, 7, 9}, "", every}};
  ExpectPlannerFile(PlannerFileBytes(BuildPlannerPages(inputs)));
}

TEST(Cp437PlainText, KeepsAsciiAndDropsAccents) {
  using namespace orbidex::literals;
  struct Case {
    std::string in;
    std::string out;
  };
  // The hex escapes are split from the letter e because it is a hex digit itself and would be read
  // as part of the escape. A sharp s becomes two letters, so the result can be longer than the
  // input; characters without a plain form become a question mark, and control characters a blank.
  for (const Case& c : {Case{"Ann Smith-Jones", "Ann Smith-Jones"},
                        Case{std::string("Jos\x82 M\x81ller"), "Jose Muller"},
                        Case{std::string("Stra\xE1"
                                         "e"),
                             "Strasse"},
                        Case{std::string("\xA8"
                                         "Qu\xE9?"),
                             "?Qu??"},
                        Case{std::string("a\tb\x01"), "a b "}})
    EXPECT_EQ(Cp437PlainText(c.in), c.out) << c.out;
}

TEST(PlanPages, EveryKindOfYearFitsEightyPages) {
  // 2021 to 2034 start on every weekday, in common and leap years; 2040 is
  // a leap year that starts on a Sunday, the one with 54 weeks.
  for (int year = 2021; year <= 2040; year += year == 2034 ? 6 : 1) {
    // Month 0 asks for the whole year. The step of 6 after 2034 leads straight to 2040, which
    // makes 15 years in all.
    const PlannerPeriod period = PeriodOf(0, year);
    const auto plan = PlanPages(period);
    ASSERT_EQ(plan.size(), 80u) << year;
    EXPECT_EQ(plan.front().kind, PageKind::kCover);
    EXPECT_EQ(plan.back().kind, PageKind::kBackCover);

    // Counts for each day number the week pages that hold it. A count of 0 would be a gap in the
    // year, a count of 2 a repeated week.
    std::map<std::int32_t, int> weekOfDay;
    std::vector<int> monthPages;
    int ephemeris = 0;
    // Year 0 means that no week page has been met yet, so the first one is not measured against a
    // predecessor.
    CivilDate lastMonday{0, 0, 0};
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const PageSpec& slot = plan[i];
      if (slot.kind == PageKind::kMonthAtAGlance) {
        monthPages.push_back(slot.month);
        // The week after a month's page holds the month's first day.
        ASSERT_LT(i + 1, plan.size());
        ASSERT_EQ(
            plan[i + 1].kind == PageKind::kWeek || plan[i + 1].kind == PageKind::kMonthAtAGlance,
            true);
        if (plan[i + 1].kind == PageKind::kWeek) {
          // Days from the week's Monday to the first of the month. For July 2027 the week starts
          // on 28 June and k is 3; a value outside 0 to 6 means the month's page stands before the
          // wrong week.
          const int k = DaysBetween(plan[i + 1].date, {year, slot.month, 1});
          EXPECT_TRUE(k >= 0 && k < 7) << year << "-" << slot.month;
        }
      }
      if (slot.kind == PageKind::kEphemerisPair) ++ephemeris;
      if (slot.kind != PageKind::kWeek) continue;
      // Weekday counts from Monday as 0, so week pages must start on a Monday.
      EXPECT_EQ(Weekday(slot.date), 0);
      if (lastMonday.year != 0) {
        EXPECT_EQ(DaysBetween(lastMonday, slot.date), 7);
      }
      lastMonday = slot.date;
      for (int k = 0; k < 7; ++k) ++weekOfDay[astro::DayNumber(astro::AddDays(slot.date, k))];
    }
    EXPECT_EQ(monthPages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << year;
    EXPECT_EQ(ephemeris, 6);
    // Looks at the days of the period alone. The first week of 2027 starts on 28 December 2026,
    // and those December days are counted above but not judged.
    for (int k = 0; k < period.dayCount; ++k)
      EXPECT_EQ(weekOfDay[astro::DayNumber(astro::AddDays(period.first, k))], 1)
          << year << " day " << k;
  }
}

TEST(PlanPages, AMonthHasAPageForEachOfItsDays) {
  // Covers months of 28, 29, 30 and 31 days. February 2027 starts on a Monday and fills exactly
  // four weeks, while May and August 2027 reach into six.
  for (const auto& [month, year] : {std::pair{2, 2027}, std::pair{2, 2028}, std::pair{4, 2027},
                                    std::pair{5, 2027}, std::pair{8, 2027}, std::pair{12, 2027}}) {
    const auto plan = PlanPages(PeriodOf(month, year));
    ASSERT_EQ(plan.size(), 80u);
    std::vector<CivilDate> days;
    for (const PageSpec& slot : plan)
      if (slot.kind == PageKind::kDay) days.push_back(slot.date);
    ASSERT_EQ(static_cast<int>(days.size()), astro::DaysInMonth(year, month));
    for (std::size_t i = 0; i < days.size(); ++i)
      EXPECT_EQ(days[i], (CivilDate{year, month, static_cast<int>(i) + 1}));
  }
}

TEST(HolidaysInPeriod, TwoDigitYearsOfThisCentury) {
  // The lines are out of order and mixed with an impossible day, a date that is too short and one
  // that is no date, all of which must be passed over without losing the good lines after them.
  const std::vector<HolidayLine> lines = ReadHolidayLines(
      "270705,Second\r\n"
      "270704,Independence Day/Fireworks\r\n"
      "990704,A year of the last century\r\n"
      "260704,Last year\r\n"
      "270732,No such day\r\n"
      "2707,Too short\r\n"
      "270705,Third\r\n"
      "999999,null\r\n"
      "270801,Next month\r\n");
  const auto found = HolidaysInPeriod(lines, PeriodOf(7, 2027));
  // The fourth comes first although it stands second in the text, and the two entries of the fifth
  // keep the order they were read in.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], (PlannerHoliday{{2027, 7, 4}, "Independence Day", "Fireworks"}));
  EXPECT_EQ(found[1].line1, "Second");
  EXPECT_EQ(found[2].line1, "Third");
  // The same lines give one holiday for 1999, that of 990704, and four for all of 2027: three in
  // July and one in August.
  EXPECT_EQ(HolidaysInPeriod(lines, PeriodOf(0, 1999)).size(), 1u);
  EXPECT_EQ(HolidaysInPeriod(lines, PeriodOf(0, 2027)).size(), 4u);
}

// Holds one planner for July 2027 with its plan. The plan must be made for the same period as the
// pages, since PageOf takes an index from one into the other.
class JulyPlanner : public ::testing::Test {
 protected:
  void SetUp() override {
    inputs = Computed(Person("SMITH", 'B', 7, 2027));
    // The holidays have to be in the inputs before the pages are built, because the pages print
    // them.
    inputs.holidays = HolidaysInPeriod(ReadHolidayLines("270704,Independence Day/Fireworks\r\n"
                                                        "990704,Not this century\r\n"
                                                        "270705,Independence Day (observed)\r\n"),
                                       PeriodOf(7, 2027));
    pages = BuildPlannerPages(inputs);
    plan = PlanPages(PeriodOf(7, 2027));
  }
  // Kind and date must both match. Slots without a date of their own, such as the month at a
  // glance, are found with an empty date.
  const Page& PageOf(PageKind kind, const CivilDate& date) const {
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == kind && plan[i].date == date) return pages[i];
    // ADD_FAILURE marks the test as failed but does not stop it, so the first page is returned to
    // keep the reference valid.
    ADD_FAILURE() << "no such page";
    return pages.front();
  }
  PlannerInputs inputs;
  PlannerPages pages;
  std::vector<PageSpec> plan;
};

TEST_F(JulyPlanner, HolidaysStandOnTheirDays) {
  const Page& fourth = PageOf(PageKind::kDay, {2027, 7, 4});
  EXPECT_TRUE(Shows(fourth, "SUNDAY")) << PageText(fourth);
  EXPECT_TRUE(Shows(fourth, "* Independence Day")) << PageText(fourth);
  EXPECT_TRUE(Shows(fourth, "  Fireworks"));
  EXPECT_FALSE(Shows(fourth, "this century"));
  EXPECT_TRUE(Shows(PageOf(PageKind::kDay, {2027, 7, 5}), "* Independence Day (observed)"));
  EXPECT_FALSE(Shows(PageOf(PageKind::kDay, {2027, 7, 3}), "Independence"));

  // The week of 28 June: Sunday's block is the last ten lines above the foot.
  const Page& week = PageOf(PageKind::kWeek, {2027, 6, 28});
  EXPECT_EQ(week.Line(64).substr(0, 12), "SUN 4 JUL * ");
  bool inSunday = false;
  for (int line = 64; line <= 73; ++line)
    inSunday = inSunday || week.Line(line).find("* Independence Day - Fireworks") == 1;
  EXPECT_TRUE(inSunday) << PageText(week);
  for (int line = 4; line < 64; ++line)
    EXPECT_EQ(week.Line(line).find("Independence"), std::string::npos);

  const Page& month = PageOf(PageKind::kMonthAtAGlance, {});
  EXPECT_TRUE(Shows(month, " Sun  4  Independence Day - Fireworks")) << PageText(month);
  EXPECT_TRUE(Shows(month, " Mon  5  Independence Day (observed)"));
  for (const Page& page : pages) EXPECT_FALSE(Shows(page, "this century"));
}

TEST_F(JulyPlanner, DayPagesCarryTheNoonPositionsAndTheEvents) {
  int eventsSeen = 0;
  for (const astro::DayPositions& day : inputs.positions.days) {
    const std::string text = PageText(PageOf(PageKind::kDay, day.date));
    for (int b = 0; b < astro::kBodyCount; ++b) {
      const astro::BodyDay& body = day.bodies[static_cast<std::size_t>(b)];
      const std::string row = BodyGlyphText(b) + " " + std::string(astro::BodyName(b));
      const auto at = text.find(row);
      ASSERT_NE(at, std::string::npos) << row;
      // The position is read from a fixed column, 12 characters after the start of the row and 6
      // wide, so a shifted column fails even when the value is right.
      EXPECT_EQ(text.substr(at + 12, 6), FullPosition(body.longitude, body.retrograde));
    }
    for (const astro::SkyEvent& e : day.events) {
      EXPECT_NE(text.find(ClockTime(e.minuteOfDay) + "  " + EventText(e)), std::string::npos)
          << EventText(e);
      // Counted so that the test cannot pass on a month whose events are missing.
      ++eventsSeen;
    }
  }
  // A month has a dozen Moon sign changes and its four quarters.
  EXPECT_GT(eventsSeen, 14);
}

TEST_F(JulyPlanner, TheCoverNamesThePersonPeriodAndPlace) {
  const std::string cover = PageText(pages.front());
  for (const char* text : {"Pat Smith", "JULY", "2027", "Boston", "booklet planner for July 2027"})
    EXPECT_NE(cover.find(text), std::string::npos) << text;
}

TEST_F(JulyPlanner, ContentsNameTheRightPages) {
  const std::string key = PageText(pages[1]);
  // Page number of the first day page, counted from 1; 0 means not found yet and keeps the loop
  // going.
  int dayPage = 0;
  for (std::size_t i = 0; i < plan.size() && !dayPage; ++i)
    if (plan[i].kind == PageKind::kDay) dayPage = static_cast<int>(i) + 1;
  const auto at = key.find(" Days ");
  ASSERT_NE(at, std::string::npos);
  // The blanks around the number keep page 1 from matching inside 12, and the 50 characters keep
  // the search near the entry for the days.
  EXPECT_NE(key.substr(at, 50).find(" " + std::to_string(dayPage) + " "), std::string::npos);
  // Every page but the covers carries its number in the foot line.
  for (std::size_t i = 1; i + 1 < pages.size(); ++i)
    EXPECT_EQ(pages[i].Line(kPlannerPageLines).substr(20, 10).find(std::to_string(i + 1)) !=
                  std::string::npos,
              true)
        << i + 1;
}

TEST(PlannerPages, AYearPlannerDatesEveryWeekPageDay) {
  PlannerInputs inputs = Computed(Person("YEAR", 'B', 0, 2027));
  inputs.holidays = {{{2027, 12, 25}, "Christmas Day", ""}};
  const PlannerPages pages = BuildPlannerPages(inputs);
  const auto plan = PlanPages(PeriodOf(0, 2027));
  std::set<std::int32_t> dated;
  int transits = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].kind != PageKind::kWeek) continue;
    for (int k = 0; k < 7; ++k) {
      const CivilDate date = astro::AddDays(plan[i].date, k);
      const std::string& header = pages[i].Line(4 + 10 * k);
      EXPECT_EQ(header.find(UpperText(WeekdayShort(k)) + " " + std::to_string(date.day) + " " +
                            UpperText(MonthShort(date.month))),
                0u)
          << header;
      // The first and last weeks reach into 2026 and 2028, for which there are no positions.
      // Without this check 28 December 2026 would be compared with the same day of 2027, because
      // the index below is just the day of the year.
      if (date.year != 2027) continue;
      dated.insert(astro::DayNumber(date));
      // The first body of the day: the Sun's position at noon.
      const astro::DayPositions& day =
          inputs.positions.days[static_cast<std::size_t>(DayOfYear(date) - 1)];
      const astro::BodyDay& sun = day.bodies[0];
      EXPECT_EQ(pages[i].Line(5 + 10 * k).substr(1, 5),
                BodyGlyphText(astro::kSun) + CompactPosition(sun.longitude, sun.retrograde));
      // The summary sends the transits it has no room for to the week
      // pages: each stands in its day's block.
      std::string block;
      // The line ends are kept so that a code at the end of one line and a time at the start of
      // the next do not pass for one entry.
      for (int line = 4 + 10 * k; line < 14 + 10 * k; ++line) block += pages[i].Line(line) + "\n";
      for (const astro::SkyEvent& e : day.events)
        if (e.kind == astro::EventKind::kTransit) {
          ++transits;
          EXPECT_NE(block.find(AspectEventCode(e) + " " + ClockTime(e.minuteOfDay)),
                    std::string::npos)
              << block;
        }
      if (date == CivilDate{2027, 12, 25}) {
        EXPECT_NE(PageText(pages[i]).find("* Christmas Day"), std::string::npos);
      }
    }
  }
  // A set counts a repeated day once, so 365 means that no day of 2027 is left out.
  EXPECT_EQ(dated.size(), 365u);
  EXPECT_GT(transits, 300);
  test::ExpectPlannerFile(PlannerFileBytes(pages));
}

}  // namespace
}  // namespace orbidex::zereruze

namespace orbidex::zereruze {
namespace {

// January 2027's planning-ahead grid is February's: its quarters, its
// eclipses, its sign changes and stations on their days, Mercury retrograde from 9 February
// marked in the cells and listed under the grid.
TEST(PlanningAhead, TheNextMonthsSkyOnItsGrid) {
  PlannerInputs inputs = test::Computed(test::Person("SMITH", 'B', 1, 2027));
  // The sky of the month ahead must be filled in before the pages are built, as the grid is drawn
  // from it.
  inputs.ahead = SkyOfMonthAhead(inputs, astro::ZoneDatabase());
  ASSERT_EQ(inputs.ahead.days.size(), 28u);
  const PlannerPages pages = BuildPlannerPages(inputs);
  const auto plan = PlanPages(PeriodOf(1, 2027));
  std::size_t at = 0;
  while (plan[at].kind != PageKind::kNextMonth) ++at;
  const Page& page = pages[at];
  const std::string text = test::PageText(page);

  // A day's cell: its five lines below the date's, seven columns wide.
  const auto cell = [&](int day) {
    const int offset = Weekday({2027, 2, 1});
    const int row = (offset + day - 1) / 7;
    const int column = 2 + 7 * ((offset + day - 1) % 7);
    std::string lines;
    for (int l = 0; l < 5; ++l)
      lines += page.Line(7 + 6 * row + l).substr(static_cast<std::size_t>(column - 1), 6) + "|";
    return lines;
  };
  int events = 0;
  for (const astro::DayPositions& day : inputs.ahead.days)
    for (const astro::SkyEvent& e : day.events) {
      if (!IsMajorEvent(e)) continue;
      ++events;
      // Quarters of the Moon have their own code in the grid; the other major events use the
      // general one.
      const std::string code =
          e.kind == astro::EventKind::kPhase ? QuarterCode(e.quarter) : EventCode(e);
      EXPECT_NE(cell(day.date.day).find(code), std::string::npos)
          << code << " on " << day.date.day << "\n"
          << text;
    }
  EXPECT_GE(events, 8);
  // The annular eclipse of the 6th and the penumbral one of the 20th.
  ASSERT_EQ(inputs.ahead.eclipses.size(), 2u);
  for (const astro::Eclipse& e : inputs.ahead.eclipses)
    EXPECT_NE(cell(e.greatest.moment.date.day).find(EclipseCode(e)), std::string::npos)
        << EclipseCode(e) << "\n" << text;
  const std::string mercury = BodyGlyphText(astro::kMercury);
  EXPECT_NE(cell(9).find(mercury + " SR"), std::string::npos) << text;
  // The day before the station must be free of the glyph, and the days after it up to the 28th
  // must carry it, which pins the start of the marking to the 9th.
  EXPECT_EQ(cell(8).find(mercury), std::string::npos) << cell(8);
  for (int d = 10; d <= 28; ++d) EXPECT_NE(cell(d).find(mercury), std::string::npos) << d;
  EXPECT_NE(text.find(" " + mercury + " Mercury  from 9 Feb"), std::string::npos) << text;
  EXPECT_NE(text.find("Plans"), std::string::npos);
}

}  // namespace
}  // namespace orbidex::zereruze
