/*
 * Works out the order of a planner's pages as a list of PageSpec, without drawing anything.
 * PlanPages lays down four opening pages, lets MonthPlan or YearPlan append the body for the
 * period, then brings the list to its fixed length and closes it with the back cover. Both plans
 * take their week pages from WeeksOf.
 */
#include "siblings/zereruze/planner_layout.h"

#include "siblings/zereruze/page.h"

namespace orbidex::zereruze {

namespace {

PageSpec Simple(PageKind kind) {
  PageSpec slot;
  slot.kind = kind;
  return slot;
}

PageSpec MonthPage(PageKind kind, int year, int month, int part = 0) {
  PageSpec slot;
  slot.kind = kind;
  slot.year = year;
  slot.month = month;
  slot.part = part;
  return slot;
}

PageSpec WeekPage(const CivilDate& monday) {
  PageSpec slot;
  slot.kind = PageKind::kWeek;
  slot.date = monday;
  return slot;
}

// July 2027 adds 2 month pages, 5 weeks, 31 days, 2 ephemeris pages, the next month, 2 year
// calendars and 2 address pages: 45 in all.
void MonthPlan(const PlannerPeriod& period, std::vector<PageSpec>& plan) {
  plan.push_back(MonthPage(PageKind::kMonthAtAGlance, period.year, period.month));
  plan.push_back(MonthPage(PageKind::kMonthSky, period.year, period.month));
  for (const CivilDate& monday : WeeksOf(period)) plan.push_back(WeekPage(monday));
  for (int k = 0; k < period.dayCount; ++k) {
    PageSpec day;
    day.kind = PageKind::kDay;
    day.date = astro::AddDays(period.first, k);
    plan.push_back(day);
  }
  plan.push_back(MonthPage(PageKind::kEphemeris, period.year, period.month, 1));
  plan.push_back(MonthPage(PageKind::kEphemeris, period.year, period.month, 2));
  // December is followed by January of the next year, so the month and the year have to turn
  // together.
  const int nextMonth = period.month == 12 ? 1 : period.month + 1;
  const int nextYear = period.month == 12 ? period.year + 1 : period.year;
  plan.push_back(MonthPage(PageKind::kNextMonth, nextYear, nextMonth));
  plan.push_back(MonthPage(PageKind::kYearCalendar, period.year, 0));
  plan.push_back(MonthPage(PageKind::kYearCalendar, period.year + 1, 0));
  plan.push_back(Simple(PageKind::kAddresses));
  plan.push_back(Simple(PageKind::kAddresses));
}

void YearPlan(const PlannerPeriod& period, std::vector<PageSpec>& plan) {
  plan.push_back(MonthPage(PageKind::kYearAtAGlance, period.year, 0));
  plan.push_back(MonthPage(PageKind::kYearHolidays, period.year, 0));
  plan.push_back(MonthPage(PageKind::kYearSky, period.year, 0));
  // Carried across the weeks, so each month gets its page once and in order.
  int nextMonth = 1;
  for (const CivilDate& monday : WeeksOf(period)) {
    // A month's page comes before the week that holds its first day.
    const CivilDate sunday = astro::AddDays(monday, 6);
    // The limit of 12 matters in the last week, which may reach into the next January.
    while (nextMonth <= 12) {
      const CivilDate first{period.year, nextMonth, 1};
      // The month starts after this week, so its page waits. In 2027 the week ending 31 January
      // stops here for February, whose page then comes before the week of Monday 1 February.
      if (DaysBetween(first, sunday) < 0) break;
      plan.push_back(MonthPage(PageKind::kMonthAtAGlance, period.year, nextMonth));
      ++nextMonth;
    }
    plan.push_back(WeekPage(monday));
  }
  // Steps by two, giving the pairs that start with months 1, 3, 5, 7, 9 and 11.
  for (int month = 1; month <= 12; month += 2)
    plan.push_back(MonthPage(PageKind::kEphemerisPair, period.year, month, month));
}

}  // namespace

std::vector<CivilDate> WeeksOf(const PlannerPeriod& period) {
  std::vector<CivilDate> weeks;
  const CivilDate last = period.last();
  // The first Monday may lie before the period. 2012, a leap year that began on a Sunday, runs
  // from Monday 26 December 2011 to Monday 31 December 2012, which makes 54 weeks.
  for (CivilDate monday = MondayOf(period.first); DaysBetween(monday, last) >= 0;
       monday = astro::AddDays(monday, 7))
    weeks.push_back(monday);
  return weeks;
}

std::vector<PageSpec> PlanPages(const PlannerPeriod& period) {
  std::vector<PageSpec> plan;
  plan.push_back(Simple(PageKind::kCover));
  plan.push_back(Simple(PageKind::kKey));
  plan.push_back(Simple(PageKind::kBirthChart));
  plan.push_back(Simple(PageKind::kTransitSummary));
  if (period.wholeYear())
    YearPlan(period, plan);
  else
    MonthPlan(period, plan);
  // A year of 54 weeks needs 79 pages, a month of 31 days in six weeks 50;
  // the rest are notes, and the back cover closes the booklet.
  if (plan.size() > static_cast<std::size_t>(kPlannerPages - 1)) plan.resize(kPlannerPages - 1);
  // Fills up to one page short of the total, leaving the last place for the back cover. July 2027
  // arrives here with 4 + 45 = 49 pages and gets 30 pages of notes.
  while (plan.size() < static_cast<std::size_t>(kPlannerPages - 1))
    plan.push_back(Simple(PageKind::kNotes));
  plan.push_back(Simple(PageKind::kBackCover));
  return plan;
}

}  // namespace orbidex::zereruze
