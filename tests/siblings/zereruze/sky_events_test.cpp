// The sky a planner carries beyond the planets: the eclipses of 2027 on
// their pages and how they look from the place of use, the rising and
// setting on the day pages, and one time for one instant, in order of time
// also on the day the clocks go back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "astro/chart_pages.h"
#include "astro/personal_lines.h"
#include "astro/planet_angles.h"
#include "astro/zone_database.h"
#include "planner_fixtures.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/horizon_text.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/planner_calendar.h"
#include "siblings/zereruze/planner_layout.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {
namespace {

using test::PageText;

struct Planner {
  PlannerInputs inputs;
  PlannerPages pages;
  const Page& PageOf(PageKind kind, const CivilDate& date = {}) const {
    const auto plan = PlanPages(PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear));
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == kind && (date == CivilDate{} || plan[i].date == date)) return pages[i];
    throw std::runtime_error("no such page");
  }
};

// A planner for a place of use on a clock, with the person's events.
Planner PlannerAt(astro::NatalDetails d, const astro::LocalClock& clock) {
  Planner p;
  std::string error;
  p.inputs.details = d;
  EXPECT_TRUE(astro::ComputeNatalChart(d, p.inputs.chart, error)) << error;
  EXPECT_TRUE(astro::ComputePlannerPositions(d, clock, p.inputs.positions, error)) << error;
  EXPECT_TRUE(astro::AddPersonalEvents(p.inputs.chart, clock, p.inputs.positions, error)) << error;
  p.pages = BuildPlannerPages(p.inputs);
  return p;
}

// "HH:MM" at a place in a text as minutes of the day, -1 when not there.
int TimeAt(const std::string& text, std::size_t at) {
  int h = 0, m = 0;
  if (at == std::string::npos || at + 5 > text.size() ||
      std::sscanf(text.c_str() + at, "%2d:%2d", &h, &m) != 2)
    return -1;
  return h * 60 + m;
}

// The greatest eclipses of 2027 as the ephemeris library's global searches
// give them, on the clock of Boston in winter (UTC-05:00) as the test
// person's planners are.
struct EclipseCase {
  CivilDate date;
  double minutes;
  const char* words;
  const char* code;
};
const EclipseCase kEclipses2027[] = {
    {{2027, 2, 6}, 10 * 60 + 59.6, "Annular solar eclipse", "ann"},
    {{2027, 2, 20}, 18 * 60 + 12.9, "Penumbral lunar eclipse", "pen"},
    {{2027, 7, 18}, 11 * 60 + 3.0, "Penumbral lunar eclipse", "pen"},
    {{2027, 8, 2}, 5 * 60 + 6.7, "Total solar eclipse", "tot"},
    {{2027, 8, 17}, 2 * 60 + 13.8, "Penumbral lunar eclipse", "pen"},
};

TEST(Eclipses2027, EachOnItsDayPageAndWeekPageWithItsKindAndTime) {
  const PlannerInputs year = test::Computed(test::Person("SMITH", 'B', 0, 2027));
  const PlannerPages yearPages = BuildPlannerPages(year);
  const auto plan = PlanPages(PeriodOf(0, 2027));
  for (const EclipseCase& c : kEclipses2027) {
    SCOPED_TRACE(c.words + std::string(" ") + std::to_string(c.date.month));
    // The day page of the month's planner: the time, the glyph, the words.
    const PlannerInputs month = test::Computed(test::Person("SMITH", 'B', c.date.month, 2027));
    const PlannerPages pages = BuildPlannerPages(month);
    const auto monthPlan = PlanPages(PeriodOf(c.date.month, 2027));
    std::string day;
    for (std::size_t i = 0; i < monthPlan.size(); ++i)
      if (monthPlan[i].kind == PageKind::kDay && monthPlan[i].date == c.date)
        day = PageText(pages[i]);
    const std::size_t at = day.find(c.words);
    ASSERT_NE(at, std::string::npos) << day;
    EXPECT_LE(std::abs(TimeAt(day, at - 9) - c.minutes), 2.0) << day.substr(at - 9, 40);
    EXPECT_NE(day.find("magnitude "), std::string::npos);

    // The week page of the year's planner: its code and time in the day's block.
    const astro::CivilDate monday = astro::AddDays(c.date, -Weekday(c.date));
    std::string week;
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == PageKind::kWeek && plan[i].date == monday) week = PageText(yearPages[i]);
    const std::size_t code = week.find(c.code);
    ASSERT_NE(code, std::string::npos) << week;
    EXPECT_LE(std::abs(TimeAt(week, code + 4) - c.minutes), 2.0);
  }
  // And all five on the year's sky page.
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (plan[i].kind == PageKind::kYearSky) {
      const std::string sky = PageText(yearPages[i]);
      for (const EclipseCase& c : kEclipses2027) {
        const std::string entry =
            Number(c.date.day, 2) + " " + std::string(MonthShort(c.date.month)) + " ";
        const std::size_t at = sky.find(entry + PhaseGlyphText(c.code[0] == 'p' ? 2 : 0));
        ASSERT_NE(at, std::string::npos) << entry << "\n" << sky;
        EXPECT_LE(std::abs(TimeAt(sky, at + entry.size() + 5) - c.minutes), 2.0);
      }
    }
}

// The contacts as our own search of the topocentric discs found them
// (tests/astro/sky_horizon_test.cpp): 11:33, 12:56 and 14:16 EEST.
TEST(Eclipses2027, TheTotalEclipseSeenFromCairoAndNotFromMelbourne) {
  astro::NatalDetails d = test::Person("CAIRO", 'B', 8, 2027);
  d.usePlace = "Cairo", d.useLatitude = 30.0444, d.useLongitude = 31.2357, d.useUtcOffset = 3;
  const Planner cairo = PlannerAt(d, astro::LocalClock::Fixed(3));
  const std::string day = PageText(cairo.PageOf(PageKind::kDay, {2027, 8, 2}));
  std::string joined;  // the detail wraps over lines
  for (char ch : day) joined += ch == '\n' ? ' ' : ch;
  for (std::size_t at = joined.find("  "); at != std::string::npos; at = joined.find("  "))
    joined.erase(at, 1);
  const std::size_t seen = joined.find("seen here ");
  ASSERT_NE(seen, std::string::npos) << day;
  EXPECT_LE(std::abs(TimeAt(joined, seen + 10) - (11 * 60 + 33.2)), 2.0) << joined.substr(seen);
  const std::size_t to = joined.find(" to ", seen);
  EXPECT_LE(std::abs(TimeAt(joined, to + 4) - (14 * 60 + 16.2)), 2.0);
  const std::size_t greatest = joined.find("greatest ", seen);
  EXPECT_LE(std::abs(TimeAt(joined, greatest + 9) - (12 * 60 + 56.0)), 2.0);
  EXPECT_NE(joined.find("% of the Sun covered"), std::string::npos);
  // The month's sky lists it too.
  EXPECT_NE(PageText(cairo.PageOf(PageKind::kMonthSky)).find("Total solar eclipse"),
            std::string::npos);

  d.baseName = "MELB", d.usePlace = "Melbourne";
  d.useLatitude = -37.8136, d.useLongitude = 144.9631, d.useUtcOffset = 10;
  const Planner melbourne = PlannerAt(d, astro::LocalClock::Fixed(10));
  const std::string night = PageText(melbourne.PageOf(PageKind::kDay, {2027, 8, 2}));
  EXPECT_NE(night.find("Total solar eclipse"), std::string::npos) << night;
  EXPECT_NE(night.find("not seen here"), std::string::npos) << night;
  EXPECT_EQ(night.find("seen here 1"), std::string::npos);
}

// Every day page names the Sun's and the Moon's rising and setting.
TEST(RisingAndSetting, OnEveryDayPage) {
  const PlannerInputs month = test::Computed(test::Person("SMITH", 'B', 7, 2027));
  const PlannerPages pages = BuildPlannerPages(month);
  const auto plan = PlanPages(PeriodOf(7, 2027));
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].kind != PageKind::kDay) continue;
    const astro::DayPositions& day =
        month.positions.days[static_cast<std::size_t>(plan[i].date.day - 1)];
    const std::string text = PageText(pages[i]);
    EXPECT_NE(text.find(RiseSetText(astro::kSun, day.sun, day, false)), std::string::npos) << text;
    EXPECT_NE(text.find(RiseSetText(astro::kMoon, day.moon, day, false)), std::string::npos);
    EXPECT_NE(text.find(NodeGlyphText() + " True Node"), std::string::npos);
  }
}

// Near the poles the day page says in words that the Sun stays down.
TEST(RisingAndSetting, PolarNightInWordsAtTromso) {
  astro::NatalDetails d = test::Person("SMITH", 'B', 12, 2027);
  d.useLatitude = 69.6492, d.useLongitude = 18.9553, d.useUtcOffset = 1.0;
  const Planner p = PlannerAt(d, astro::LocalClock::Fixed(1.0));
  const std::string solstice = PageText(p.PageOf(PageKind::kDay, {2027, 12, 21}));
  EXPECT_NE(solstice.find(BodyGlyphText(astro::kSun) + " polar night: the Sun does not rise"),
            std::string::npos)
      << solstice;
}

// Melbourne's clocks go back from 03:00 AEDT to 02:00 AEST on 4 April 2027:
// the day page lists its events in order of time, each naming its clock,
// and so does the positions file.
TEST(OneTimePerInstant, MelbourneFourthOfAprilInOrderOfTimeWithEachClockNamed) {
  astro::NatalDetails d = test::Person("MELB", 'B', 4, 2027);
  d.usePlace = "Melbourne", d.useLatitude = -37.8136, d.useLongitude = 144.9631;
  d.useUtcOffset = 10, d.useZone = "Australia/Melbourne";
  const astro::ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
  std::string error;
  const astro::LocalClock clock = astro::ClockOfPlace(d.useZone, d.useUtcOffset, zones, error);
  ASSERT_TRUE(clock.followsZone()) << error;
  const Planner p = PlannerAt(d, clock);
  const astro::DayPositions& fourth = p.inputs.positions.days[3];
  ASSERT_EQ(fourth.clockChanges.size(), 1u);
  for (std::size_t i = 1; i < fourth.events.size(); ++i)
    EXPECT_LE(astro::EventInstantMinutes(fourth.events[i - 1]),
              astro::EventInstantMinutes(fourth.events[i]));

  // The rows of the day page's lists: "HH:MM AEDT ..." or "HH:MM AEST ...".
  const Page& page = p.PageOf(PageKind::kDay, {2027, 4, 4});
  int rows = 0;
  bool both = false;
  bool standard = false;
  double previous = -1e9;
  for (int line = 1; line <= kPlannerPageLines; ++line) {
    const std::string text = page.Line(line);
    if (text.find("Transits to your chart") != std::string::npos) previous = -1e9;
    if (text.find("Appointments") != std::string::npos) break;
    if (text.size() < 13 || TimeAt(text, 2) < 0 || text[7] != ' ') continue;
    const std::string clockName = text.substr(8, 4);
    ASSERT_TRUE(clockName == "AEDT" || clockName == "AEST") << text;
    standard = standard || clockName == "AEST";
    both = both || (standard && clockName == "AEDT");
    const double instant = TimeAt(text, 2) - (clockName == "AEDT" ? 11 : 10) * 60.0;
    EXPECT_LE(previous, instant) << text;
    previous = instant;
    ++rows;
  }
  EXPECT_GT(rows, 5) << PageText(page);
  EXPECT_TRUE(standard);
  EXPECT_FALSE(both);

  // The void of course keeps its clocks in the file.
  const astro::PositionsFileContents back =
      astro::ReadPositionsFile(astro::WritePositionsFile(p.inputs.positions));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.positions, p.inputs.positions);
  bool aedt = false, aest = false;
  for (const astro::VoidOfCourse& v : back.positions.voids) {
    aedt = aedt || v.beginsOffset == 11;
    aest = aest || v.endsOffset == 10;
  }
  EXPECT_TRUE(aedt && aest);
}

// A quarter of the Moon and the person's aspect of the Sun and the Moon at
// it are one instant, and so are the Moon's sign change and the end of its
// void of course: on every page they print the same minute.
TEST(OneTimePerInstant, QuartersAndVoidEndsShareTheirMinutes) {
  {
    const int month = 0;
    const astro::PlannerPositions& p =
        test::Computed(test::Person("SMITH", 'B', month, 2027)).positions;
    int quarters = 0;
    for (const astro::DayPositions& day : p.days)
      for (const astro::SkyEvent& e : day.events) {
        if (e.kind != astro::EventKind::kPhase) continue;
        const astro::AspectKind kind =
            e.quarter == astro::kNewMoon    ? astro::AspectKind::kConjunction
            : e.quarter == astro::kFullMoon ? astro::AspectKind::kOpposition
                                            : astro::AspectKind::kSquare;
        bool same = false;
        for (const astro::SkyEvent& a : day.events)
          same = same ||
                 (a.kind == astro::EventKind::kAspect && a.body == astro::kSun &&
                  a.target == astro::kMoon && a.aspect == kind && a.minuteOfDay == e.minuteOfDay);
        EXPECT_TRUE(same) << astro::DateText(day.date) << " " << astro::ClockText(e.minuteOfDay);
        ++quarters;
      }
    EXPECT_GT(quarters, 45);
    for (const astro::VoidOfCourse& v : p.voids) {
      const std::int32_t k = astro::DayNumber(v.ends.date) - astro::DayNumber(p.days[0].date);
      if (k < 0 || k >= static_cast<std::int32_t>(p.days.size())) continue;
      bool same = false;
      for (const astro::SkyEvent& e : p.days[static_cast<std::size_t>(k)].events)
        same = same || (e.kind == astro::EventKind::kIngress && e.body == astro::kMoon &&
                        e.minuteOfDay == v.ends.minuteOfDay);
      EXPECT_TRUE(same) << astro::DateText(v.ends.date);
    }
  }
}

// The printed chart and the planner's birth chart page give every aspect
// the same orb, rounded to the minute of arc.
TEST(OneOrbRule, TheChartPagesAndThePlannerRoundAlike) {
  const PlannerInputs inputs = test::Computed(test::Person("SMITH", 'B', 7, 2027));
  std::string chart;
  for (const std::string& page : astro::NatalChartPages(inputs.details, inputs.chart))
    chart += page;
  const Planner planner{inputs, BuildPlannerPages(inputs)};
  const std::string birth = PageText(planner.PageOf(PageKind::kBirthChart));
  const auto aspects = astro::FindAspects(inputs.chart.longitudes, inputs.chart.speeds);
  ASSERT_GT(aspects.size(), 5u);
  int rounded = 0;
  for (const astro::Aspect& a : aspects) {
    const int minutes = astro::OrbMinutes(a.orb);
    rounded += minutes != static_cast<int>(a.orb * 60.0);
    char chartOrb[40];
    std::snprintf(chartOrb, sizeof chartOrb, "%d\xf8%02d'%c", minutes / 60, minutes % 60,
                  a.applying ? 'a' : 's');
    EXPECT_NE(chart.find(chartOrb), std::string::npos) << chartOrb;
    char plannerOrb[40];
    std::snprintf(plannerOrb, sizeof plannerOrb, "orb %d %02d' %c", minutes / 60, minutes % 60,
                  a.applying ? 'a' : 's');
    EXPECT_NE(birth.find(plannerOrb), std::string::npos) << plannerOrb << "\n" << birth;
  }
  // Some orbs round up, which truncation would print a minute short.
  EXPECT_GT(rounded, 0);
}

// The true node changes sign in 2026 (into Aquarius, back and forth as it
// wobbles): each change of its noon sign from one day to the next has its
// sign change event between the noons, and the year's sky page lists them.
TEST(TrueNode, ItsSignChangesAreEventsOnTheYearsSky) {
  const PlannerInputs year = test::Computed(test::Person("SMITH", 'B', 0, 2026));
  const std::vector<astro::DayPositions>& days = year.positions.days;
  int changes = 0;
  for (std::size_t k = 1; k < days.size(); ++k) {
    const auto ingresses = [&](const astro::DayPositions& day, int sign) {
      return std::count_if(day.events.begin(), day.events.end(), [&](const astro::SkyEvent& e) {
        return e.kind == astro::EventKind::kIngress && e.body == astro::kTrueNode &&
               e.sign == sign;
      });
    };
    const int sign = days[k].node.sign;
    if (sign == days[k - 1].node.sign) continue;
    ++changes;
    EXPECT_EQ(ingresses(days[k - 1], sign) + ingresses(days[k], sign), 1)
        << astro::DateText(days[k].date);
  }
  EXPECT_GT(changes, 0);
  const Planner planner{year, BuildPlannerPages(year)};
  const std::string sky = PageText(planner.PageOf(PageKind::kYearSky));
  EXPECT_NE(sky.find(NodeGlyphText() + ">" + SignGlyphText(11)), std::string::npos) << sky;
}

// The Moon passes the natal node every month: its transits to it are on
// the day pages in words, and the day pages' sky lists the node.
TEST(TrueNode, TransitsToTheNatalNodeAndTheNodeOnTheDayPages) {
  const PlannerInputs inputs = test::Computed(test::Person("SMITH", 'B', 7, 2027));
  ASSERT_TRUE(inputs.chart.hasNode);
  EXPECT_EQ(inputs.positions.natalPoints[astro::kNodePoint], inputs.chart.node);
  const Planner planner{inputs, BuildPlannerPages(inputs)};
  int transits = 0;
  for (const astro::DayPositions& day : inputs.positions.days) {
    const std::string page = PageText(planner.PageOf(PageKind::kDay, day.date));
    EXPECT_NE(page.find(NodeGlyphText() + " True Node"), std::string::npos);
    for (const astro::SkyEvent& e : day.events)
      if (e.kind == astro::EventKind::kTransit && e.target == astro::kNodePoint) {
        ++transits;
        EXPECT_NE(page.find(std::string(astro::BodyName(e.body)) + " " +
                            std::string(AspectVerb(e.aspect)) + " natal node"),
                  std::string::npos)
            << page;
      }
  }
  // A conjunction, a square and an opposition at least each month.
  EXPECT_GE(transits, 3);
}

// An eclipse within 3 degrees of a natal point is named in the summary of
// the person's transits, with its orb; one further off is not.
TEST(Eclipses2027, OneOnANatalPointIsNamedInTheSummary) {
  PlannerInputs inputs = test::Computed(test::Person("SMITH", 'B', 8, 2027));
  const auto total = std::find_if(
      inputs.positions.eclipses.begin(), inputs.positions.eclipses.end(),
      [](const astro::Eclipse& e) { return e.solar && e.kind == astro::EclipseKind::kTotal; });
  ASSERT_NE(total, inputs.positions.eclipses.end());
  // Every natal point far from it but the Sun, 1°12' past it, and Venus, 3°03' before it.
  for (double& l : inputs.chart.longitudes) l = astro::NormalizeDegrees(total->longitude + 90);
  inputs.chart.ascendant = inputs.chart.midheaven = inputs.chart.node =
      astro::NormalizeDegrees(total->longitude + 180);
  inputs.chart.longitudes[astro::kSun] = astro::NormalizeDegrees(total->longitude + 1.2);
  inputs.chart.longitudes[astro::kVenus] = astro::NormalizeDegrees(total->longitude - 3.05);
  const Planner planner{inputs, BuildPlannerPages(inputs)};
  const std::string summary = PageText(planner.PageOf(PageKind::kTransitSummary));
  const std::size_t at = summary.find("Eclipses on your chart");
  ASSERT_NE(at, std::string::npos) << summary;
  // The section's rows, up to the first line that is not one.
  std::vector<std::string> rows;
  for (std::size_t line = summary.find('\n', at) + 1; line < summary.size();) {
    const std::size_t end = summary.find('\n', line);
    const std::string text = summary.substr(line, end - line);
    if (text.find(" on natal ") == std::string::npos) break;
    rows.push_back(text);
    line = end + 1;
  }
  ASSERT_EQ(rows.size(), 1u) << summary;
  const std::string start = DayMonth(total->greatest.moment.date) + " " + EclipseCode(*total) + " ";
  EXPECT_NE(rows[0].find(start), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(" on natal Sun, orb 1 12'"), std::string::npos) << rows[0];
}

}  // namespace
}  // namespace orbidex::zereruze
