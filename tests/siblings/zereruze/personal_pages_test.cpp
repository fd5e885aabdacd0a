// The person's events on the planner pages: the void of course on the days
// it touches, a crowded day that still fits its page, the summary of the
// period's transits and the month page's slow transits and stations.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "planner_fixtures.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/planner_layout.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {
namespace {

using test::Computed;
using test::PageText;
using test::Person;

// SetUp builds the pages for one person and July 2027. A test that needs other data changes a copy
// of the inputs and hands it to Build again.
class PersonalPages : public ::testing::Test {
 protected:
  void SetUp() override { Build(Computed(Person("SMITH", 'B', 7, 2027))); }

  // Replaces inputs, pages and plan together, because PageOf takes pages[i] to be the page that
  // plan[i] describes. The old contents go, so a pointer or reference into them must not be used
  // after a second call.
  void Build(const PlannerInputs& with) {
    inputs = with;
    pages = BuildPlannerPages(inputs);
    plan = PlanPages(PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear));
  }

  // The default date finds kinds of page whose plan entry carries no date. A page not found fails
  // the test but still returns the first page, so the caller runs on and its later failures may
  // only follow from this one.
  const Page& PageOf(PageKind kind, const CivilDate& date = {}) const {
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == kind && plan[i].date == date) return pages[i];
    ADD_FAILURE() << "no such page";
    return pages.front();
  }

  // The ten lines of a day's block on its week page.
  std::string WeekBlock(const CivilDate& date) const {
    const Page& week = PageOf(PageKind::kWeek, MondayOf(date));
    std::string text;
    for (int line = 4 + 10 * Weekday(date); line < 14 + 10 * Weekday(date); ++line)
      text += week.Line(line) + "\n";
    return text;
  }

  // Counts from the first day of the period, so the day of the month is right only while the
  // planner covers a single month.
  astro::DayPositions& DayOf(int day) {
    return inputs.positions.days[static_cast<std::size_t>(day - 1)];
  }

  PlannerInputs inputs;
  PlannerPages pages;
  std::vector<PageSpec> plan;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The sum of the "+n" that end packed lines: a plus, digits, then a blank
// or the line's end (not a daily motion's "+0.95").
int LeftOut(const std::string& text) {
  int sum = 0;
  for (std::size_t at = text.find('+'); at != std::string::npos; at = text.find('+', at + 1)) {
    // The digits must end at a blank, a line end or the end of the text: "+3 " adds 3, while
    // "+0.95" stops at the point and adds nothing. Asking for at least one digit also keeps a bare
    // plus away from std::stoi, which would throw.
    std::size_t end = at + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at + 1 && (end == text.size() || text[end] == ' ' || text[end] == '\n'))
      sum += std::stoi(text.substr(at + 1, end - at - 1));
  }
  return sum;
}

TEST_F(PersonalPages, AVoidOfCourseAcrossMidnightShowsOnBothDays) {
  const astro::VoidOfCourse* across = nullptr;
  // Both ends must lie in July so that both days have a day page. Where several voids cross one
  // midnight, the last is taken.
  for (const astro::VoidOfCourse& v : inputs.positions.voids)
    if (v.begins.date.month == 7 && v.ends.date.month == 7 &&
        astro::DayNumber(v.ends.date) == astro::DayNumber(v.begins.date) + 1)
      across = &v;
  ASSERT_NE(across, nullptr);
  const std::string begins = ClockTime(across->begins.minuteOfDay);
  const std::string ends = ClockTime(across->ends.minuteOfDay);
  const std::string moon = BodyGlyphText(astro::kMoon);

  const std::string first = PageText(PageOf(PageKind::kDay, across->begins.date));
  const std::string second = PageText(PageOf(PageKind::kDay, across->ends.date));
  EXPECT_TRUE(Has(first, begins + "  " + moon + " void of course until " +
                             std::string(WeekdayShort(Weekday(across->ends.date))) + " " + ends))
      << first;
  EXPECT_TRUE(Has(second, ends + "  " + moon + " void of course ends, since " +
                              std::string(WeekdayShort(Weekday(across->begins.date))) + " " +
                              begins))
      << second;
  // The week block gives half a range on either day, such as "v/c 22:10-" on the first and "v/c
  // -03:05" on the second.
  EXPECT_TRUE(Has(WeekBlock(across->begins.date), "v/c " + begins + "-"))
      << WeekBlock(across->begins.date);
  EXPECT_TRUE(Has(WeekBlock(across->ends.date), "v/c -" + ends)) << WeekBlock(across->ends.date);
}

TEST_F(PersonalPages, EveryTransitStandsOnItsDayAndInItsWeekBlock) {
  int transits = 0;
  for (const astro::DayPositions& day : inputs.positions.days) {
    const std::string page = PageText(PageOf(PageKind::kDay, day.date));
    const std::string block = WeekBlock(day.date);
    for (const astro::SkyEvent& e : day.events) {
      if (e.kind != astro::EventKind::kTransit) continue;
      ++transits;
      EXPECT_TRUE(Has(page, ClockTime(e.minuteOfDay) + "  " + AspectEventText(e))) << page;
      EXPECT_TRUE(Has(block, AspectEventCode(e) + " " + ClockTime(e.minuteOfDay))) << block;
    }
  }
  // Without a minimum the test would pass on a month with no transits, as the checks above would
  // not run.
  EXPECT_GT(transits, 60);
}

// However many events a day has, its page keeps its foot line and every
// event is written out, packed as codes or counted on a "+n".
TEST_F(PersonalPages, ACrowdedDayNeverOverflowsItsPage) {
  struct Case {
    int transits;
    int aspects;
    int holidays;
    bool allHours;   // the fifteen hours keep a line each
    bool onlyThese;  // the day's own events taken away first
  } cases[] = {{6, 6, 0, true, false},
               {25, 20, 2, true, false},
               {90, 90, 9, false, false},
               {200, 0, 9, false, true}};
  // Build overwrites inputs, so every case starts from this copy and not from the crowded day of
  // the case before.
  const PlannerInputs plain = inputs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.transits) + " transits, " + std::to_string(c.holidays) +
                 " holidays");
    PlannerInputs crowded = plain;
    astro::DayPositions& day = crowded.positions.days[13];  // 14 July
    if (c.onlyThese) {
      day.events.clear();
      crowded.positions.voids.clear();
    }
    for (int k = 0; k < c.transits + c.aspects; ++k) {
      astro::SkyEvent e;
      // 17 and 1440 share no factor, so up to 1440 added events get different minutes, and a clock
      // time tells them apart in the page text.
      e.minuteOfDay = (17 * k) % 1440;
      e.kind = k < c.transits ? astro::EventKind::kTransit : astro::EventKind::kAspect;
      e.body = k % 9;
      // An aspect's target is 9 while the bodies run from 0 to 8, so no body is set in aspect to
      // itself.
      e.target = k < c.transits ? k % 12 : 9;
      e.aspect = static_cast<astro::AspectKind>(k % 5);
      day.events.push_back(e);
    }
    // The added minutes wrap at midnight (k = 85 gives 00:05), so they are not appended in time
    // order. The stable sort leaves an event already there ahead of an added one at the same
    // minute.
    std::stable_sort(day.events.begin(), day.events.end(),
                     [](const auto& a, const auto& b) { return a.minuteOfDay < b.minuteOfDay; });
    for (int h = 0; h < c.holidays; ++h)
      crowded.holidays.push_back({{2027, 7, 14}, "Reminder " + std::to_string(h + 1), ""});
    Build(crowded);

    const Page& page = PageOf(PageKind::kDay, {2027, 7, 14});
    const std::string text = PageText(page);
    EXPECT_EQ(page.Line(kPlannerPageLines).substr(0, 9), "Pat Smith");
    int missing = 0;
    // An event counts as shown in either form: the time followed by its words, or its code
    // followed by the time when packed.
    for (const astro::SkyEvent& e : day.events)
      if (!Has(text, ClockTime(e.minuteOfDay) + "  " + EventText(e)) &&
          !Has(text, EventCode(e) + " " + ClockTime(e.minuteOfDay)))
        ++missing;
    // The events not found must equal the sum of the "+n" counts, so none is dropped silently and
    // none is both shown and counted. The search starts at the events heading to pass over any
    // plus sign higher on the page.
    EXPECT_EQ(missing, LeftOut(text.substr(text.find("Events,")))) << text;
    for (int h = 0; h < c.holidays; ++h)
      EXPECT_TRUE(Has(text, "* Reminder " + std::to_string(h + 1)));
    // However crowded, 8:00 to 20:00 keep a free line after each hour.
    int hours = 0;
    int writable = 0;
    // An hour line is known by its colon at index 3, after one blank and two digits. The loop
    // stops before the foot line.
    for (int line = 1; line < kPlannerPageLines; ++line)
      if (page.Line(line).find(":00  . .") == 3) {
        ++hours;
        writable += page.Line(line + 1).find_first_not_of(' ') == std::string::npos;
      }
    // Checked both ways: a case marked false must really have lost an hour line, or it would not
    // be crowded enough to test anything.
    EXPECT_EQ(hours == 15, c.allHours) << hours << " hours\n" << text;
    EXPECT_EQ(writable, hours) << text;
    // 8:00 to 20:00, both included, makes 13 hours.
    EXPECT_GE(hours, 13) << text;

    // The week block keeps its holidays and stops short of the next day's.
    const std::string block = WeekBlock({2027, 7, 14});
    for (int h = 0; h < c.holidays && h < 5; ++h)
      EXPECT_TRUE(Has(block, "* Reminder " + std::to_string(h + 1))) << block;
    EXPECT_EQ(PageOf(PageKind::kWeek, {2027, 7, 12}).Line(34).substr(0, 10), "THU 15 JUL");
  }
}

// A slow planet's passage stands on every day page from the day it comes
// within orb to the day it leaves, with the exact hit nearest to the day.
TEST_F(PersonalPages, SlowTransitsInOrbStandOnEveryDayOfTheirPassage) {
  int checked = 0;
  for (const astro::TransitPassage& p : inputs.positions.passages) {
    if (p.body < astro::kJupiter) continue;
    for (const astro::DayPositions& day : inputs.positions.days) {
      const std::string page = PageText(PageOf(PageKind::kDay, day.date));
      // Day numbers let dates in different months be compared, since a passage may begin before
      // the period or end after it.
      const std::int32_t at = astro::DayNumber(day.date);
      const bool inOrb = astro::DayNumber(p.from) <= at && at <= astro::DayNumber(p.until);
      // Needs at least one exact moment. The comparison is strict, so a tie keeps the one listed
      // first: with hits on the 4th and the 20th, the 12th is eight days from both and shows the
      // 4th.
      const astro::PlannerMoment* nearest = &p.exact.front();
      for (const astro::PlannerMoment& m : p.exact)
        if (std::abs(astro::DayNumber(m.date) - at) <
            std::abs(astro::DayNumber(nearest->date) - at))
          nearest = &m;
      const std::string exact = nearest->date == day.date ? "today" : DayMonth(nearest->date);
      // Compared with inOrb rather than just expected, so a passage that stays on a page outside
      // its days in orb fails too.
      EXPECT_EQ(Has(page, PassageCode(p) + " " + exact), inOrb)
          << PassageCode(p) + " " + exact << "\n"
          << page;
      checked += inOrb;
    }
  }
  EXPECT_GT(checked, 15);
}

TEST_F(PersonalPages, TheSummaryListsThePassagesSlowPlanetsFirst) {
  const Page& summary = PageOf(PageKind::kTransitSummary);
  EXPECT_EQ(plan[3].kind, PageKind::kTransitSummary);
  const std::string text = PageText(summary);
  std::size_t lastSlow = 0;
  std::size_t firstFast = std::string::npos;
  int slow = 0;
  for (const astro::TransitPassage& p : inputs.positions.passages) {
    // The blank after the text stops it from matching the start of a longer one.
    const std::size_t at = text.find(PassageText(p) + " ");
    if (p.body >= astro::kJupiter) {
      ++slow;
      ASSERT_NE(at, std::string::npos) << PassageText(p) << "\n" << text;
      lastSlow = std::max(lastSlow, at);
      // Its days in orb and its exact days follow it.
      const std::string rows = text.substr(at, 200);
      EXPECT_TRUE(Has(rows, DayMonth(p.from))) << rows;
      for (const astro::PlannerMoment& m : p.exact)
        EXPECT_TRUE(Has(rows, DayMonth(m.date))) << rows;
    } else if (at != std::string::npos) {
      // A fast passage may be absent, since the summary lists these as room allows. If none is
      // listed, firstFast stays at npos and the order check below still holds.
      firstFast = std::min(firstFast, at);
    }
  }
  EXPECT_GT(slow, 0);
  EXPECT_LT(lastSlow, firstFast);
  // What has no room is said to be on the day pages, with their numbers.
  int firstDay = 0;
  int lastDay = 0;
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].kind == PageKind::kDay) {
      // Page numbers count from 1 and the plan's index from 0. Zero therefore can stand for "no
      // day page met yet".
      if (firstDay == 0) firstDay = static_cast<int>(i) + 1;
      lastDay = static_cast<int>(i) + 1;
    }
  std::string words;  // the page's lines run together
  for (int line = 1; line < kPlannerPageLines; ++line) {
    std::string l = summary.Line(line);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    // The sentence may wrap anywhere, so lines are trimmed and joined by one blank. On an empty
    // line find_first_not_of gives npos, which substr would reject with an exception; the minimum
    // turns it into the line's size.
    words += " " + l.substr(std::min(l.find_first_not_of(' '), l.size()));
  }
  EXPECT_TRUE(Has(words, "on the day pages, pages " + std::to_string(firstDay) + " to " +
                             std::to_string(lastDay) + ", on the days they are exact."))
      << text;
  EXPECT_EQ(summary.Line(kPlannerPageLines).substr(0, 9), "Pat Smith");
}

TEST_F(PersonalPages, TheMonthPageListsSlowTransitsAndStationsOnTheChart) {
  // Put the natal Moon where Neptune turns retrograde this month.
  const astro::SkyEvent* station = nullptr;
  int stationDay = 0;
  for (const astro::DayPositions& day : inputs.positions.days)
    for (const astro::SkyEvent& e : day.events)
      if (e.kind == astro::EventKind::kStation && e.body == astro::kNeptune) {
        station = &e;
        stationDay = day.date.day;
      }
  ASSERT_NE(station, nullptr);
  PlannerInputs changed = inputs;
  // Half a degree from Neptune's place that day, close enough to count as a conjunction. Only the
  // chart changes: the transits already computed stay as they were, so the rows gathered from
  // inputs are still the ones to expect.
  changed.chart.longitudes[astro::kMoon] =
      DayOf(stationDay).bodies[astro::kNeptune].longitude + 0.5;
  // Put together before Build, which replaces the positions that station points into.
  const std::string stationRow =
      ClockTime(station->minuteOfDay) + " " + EventCode(*station) + "  conjunct natal Moon";
  std::vector<std::string> slowRows;
  for (const astro::DayPositions& day : inputs.positions.days)
    for (const astro::SkyEvent& e : day.events)
      if (e.kind == astro::EventKind::kTransit && e.body >= astro::kJupiter)
        slowRows.push_back(Number(day.date.day, 2) + " " + ClockTime(e.minuteOfDay) + " " +
                           AspectEventCode(e) + " " + AspectEventWords(e));
  ASSERT_FALSE(slowRows.empty());
  Build(changed);
  const std::string month = PageText(PageOf(PageKind::kMonthAtAGlance));
  EXPECT_TRUE(Has(month, "Your slow transits")) << month;
  for (const std::string& row : slowRows) EXPECT_TRUE(Has(month, row)) << row << "\n" << month;
  EXPECT_TRUE(Has(month, "Stations on your chart")) << month;
  EXPECT_TRUE(Has(month, Number(stationDay, 2) + " " + stationRow)) << month;
}

}  // namespace
}  // namespace orbidex::zereruze
