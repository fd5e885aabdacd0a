// The sky of the month and of the year, and the ephemeris tables.
#include <algorithm>

#include "siblings/zereruze/horizon_text.h"
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/place_names.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

// The day of a station of the body among two days, if any.
const CivilDate* StationDay(const PlannerContext& context, int body, bool retrograde,
                            const CivilDate& a, const CivilDate& b, CivilDate& found) {
  // The earlier date is asked first and wins if both have such a station. A date outside the
  // period has no positions in the context, so a station there is not seen; RetrogradeSpans relies
  // on this at the period's edges. found is written only on a match.
  for (const CivilDate& date : {a, b})
    if (const astro::DayPositions* day = context.Day(date))
      for (const astro::SkyEvent& e : day->events)
        if (e.kind == astro::EventKind::kStation && e.body == body && e.retrograde == retrograde) {
          found = date;
          return &found;
        }
  return nullptr;
}

// When a body is retrograde in the period, as texts ("from 9 Jul to 30 Aug").
// A run of retrograde noons is dated by its stations: the body turns
// retrograde on the day before the first such noon or on that day, and
// direct on the last such day or the next.
std::vector<std::string> RetrogradeSpans(const PlannerContext& context, int body) {
  // Walks the noons of the period, remembers in start where a run of retrograde noons began, and
  // turns each run into one text when it ends. A day without positions counts as not retrograde
  // and so ends a run.
  std::vector<std::string> spans;
  const PlannerPeriod& period = context.period();
  const std::string whole = period.wholeYear() ? "all year" : "all month";
  int start = -1;
  // Goes one step past the last day, where retro stays false, so that a run still open at the end
  // of the period is closed and written too.
  for (int k = 0; k <= period.dayCount; ++k) {
    bool retro = false;
    if (k < period.dayCount)
      if (const astro::DayPositions* day = context.Day(astro::AddDays(period.first, k)))
        retro = day->bodies[static_cast<std::size_t>(body)].retrograde;
    if (retro && start < 0) start = k;
    if (!retro && start >= 0) {
      const int last = k - 1;
      CivilDate from = astro::AddDays(period.first, start);
      CivilDate to = astro::AddDays(period.first, last);
      CivilDate station;
      // The flags are taken at noon, so a station after noon shows only on the next day. With
      // retrograde noons from 10 Jul to 29 Aug, the body may have turned on the afternoon of 9 Jul
      // and turned direct on the morning of 30 Aug; both neighbours are searched, and the text
      // becomes "from 9 Jul to 30 Aug".
      const bool turns = StationDay(context, body, true, astro::AddDays(from, -1), from, station);
      if (turns) from = station;
      const bool ends = StationDay(context, body, false, to, astro::AddDays(to, 1), station);
      if (ends) to = station;
      // A run that touches an edge of the period with no station found there began before the
      // period or goes on after it, so that end gets no date.
      const bool before = start == 0 && !turns;
      const bool after = last == period.dayCount - 1 && !ends;
      if (before && after)
        spans.push_back(whole);
      else if (before)
        spans.push_back("until " + DayMonth(to));
      else if (after)
        spans.push_back("from " + DayMonth(from));
      else
        spans.push_back("from " + DayMonth(from) + " to " + DayMonth(to));
      start = -1;
    }
  }
  return spans;
}

std::string ColumnHeader(int body) {
  static constexpr std::string_view kShort[astro::kBodyCount] = {
      "Sun", "Moon", "Merc", "Ven", "Mars", "Jup", "Sat", "Ura", "Nep", "Plu"};
  // Two blanks, the glyph, a blank and four letters make 8 characters, the width of a column in
  // EphemerisPage: two blanks and the 6 characters of FullPosition. Change one and the other must
  // follow.
  return "  " + BodyGlyphText(body) + " " + Fit(kShort[body], 4);
}

// The rule goes on the given line, the header on the next and day d on line + 1 + d, so a 31-day
// month takes 33 lines. A day without positions still gets its weekday and number.
void EphemerisBlock(Page& page, const PlannerContext& context, int line, int year, int month) {
  page.Rule(line, UpperText(MonthName(month)) + " " + std::to_string(year));
  std::string header = "Day    ";
  // A glyph and three blanks match the 4 characters of CompactPosition, which keeps each glyph
  // above its column.
  for (int b = 0; b < astro::kBodyCount; ++b) header += BodyGlyphText(b) + "   ";
  page.Put(line + 1, 1, header);
  const int days = astro::DaysInMonth(year, month);
  for (int d = 1; d <= days; ++d) {
    const CivilDate date{year, month, d};
    std::string row = std::string(WeekdayShort(Weekday(date))) + " " + Number(d, 2) + " ";
    if (const astro::DayPositions* day = context.Day(date))
      for (const astro::BodyDay& b : day->bodies) row += CompactPosition(b.longitude, b.retrograde);
    page.Put(line + 1 + d, 1, row);
  }
}

}  // namespace

Page MonthSkyPage(const PlannerContext& context) {
  Page page;
  const PlannerPeriod& period = context.period();
  page.TitleBox(1, "THE SKY IN " + UpperText(context.periodText()));
  page.Put(5, 2, "Moon phases, eclipses, sign changes and stations, in");
  page.Put(6, 2, context.TimesText() + ":");
  constexpr int kListEnd = 58;
  std::vector<std::string> events;
  for (int k = 0; k < period.dayCount; ++k) {
    const CivilDate date = astro::AddDays(period.first, k);
    if (const astro::DayPositions* day = context.Day(date)) {
      const std::string when =
          " " + std::string(WeekdayShort(Weekday(date))) + " " + Number(date.day, 2) + "  ";
      // The day's rows in order of time, an eclipse's detail under it.
      std::vector<std::pair<double, std::vector<std::string>>> rows;
      for (const astro::SkyEvent& e : day->events)
        if (IsSkyEvent(e))
          rows.push_back({astro::EventInstantMinutes(e),
                          {when + ClockTime(e.minuteOfDay) + "  " + EventText(e)}});
      for (const astro::Eclipse& e : context.inputs().positions.eclipses) {
        if (e.greatest.moment.date != date) continue;
        std::vector<std::string> lines = {when + ClockTime(e.greatest.moment.minuteOfDay) + "  " +
                                          EclipseText(e)};
        // The 16 blanks put the detail under the event's text: 9 characters of when, 5 of clock
        // time and 2 blanks.
        for (const std::string& l : EclipseDetail(e, day, false, kPlannerLineWidth - 17))
          lines.push_back(std::string(16, ' ') + l);
        // The key is the time in UTC minutes, the scale the events' keys must share, because local
        // time can run backwards when clocks change. At 01:30 with offset -4 it is 90 + 240 = 330;
        // at 01:10 with offset -5 it is 70 + 300 = 370, rightly later.
        rows.push_back({e.greatest.moment.minuteOfDay - e.greatest.utcOffset * 60.0, lines});
      }
      // Each row carries its detail lines along, so sorting cannot part an eclipse from its
      // detail. Rows of the same instant keep the order they were added in.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      for (const auto& row : rows)
        events.insert(events.end(), row.second.begin(), row.second.end());
    }
  }
  int line = 8;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (line == kListEnd - 1 && i + 1 < events.size()) {
      page.Put(line++, 2, "... " + std::to_string(events.size() - i) + " more in the days");
      break;
    }
    page.Put(line++, 1, events[i]);
  }
  if (events.empty()) page.Put(line++, 2, "No positions for this month.");

  line = std::max(line + 1, kListEnd);
  page.Rule(line++, "Retrograde this month");
  bool any = false;
  // Starts at Mercury because the Sun and the Moon are never retrograde. The bound on line keeps
  // the last two lines of the page clear of the list.
  for (int b = astro::kMercury; b < astro::kBodyCount && line < kPlannerPageLines - 1; ++b) {
    const auto spans = RetrogradeSpans(context, b);
    if (spans.empty()) continue;
    any = true;
    std::string text = " " + BodyGlyphText(b) + " " + Fit(astro::BodyName(b), 9);
    for (std::size_t i = 0; i < spans.size(); ++i) text += (i ? ", " : "") + spans[i];
    page.Put(line++, 1, text);
  }
  if (!any) page.Put(line, 2, "No planet is retrograde this month.");
  return page;
}

Page YearSkyPage(const PlannerContext& context) {
  Page page;
  const PlannerPeriod& period = context.period();
  page.TitleBox(1, "THE SKY IN " + std::to_string(period.year));
  page.Put(5, 2, "Eclipses, sign changes and stations of the Sun,");
  page.Put(6, 2, "the planets and the node, in " + context.TimesText() + ":");
  std::vector<std::string> events;
  for (int k = 0; k < period.dayCount; ++k) {
    const CivilDate date = astro::AddDays(period.first, k);
    if (const astro::DayPositions* day = context.Day(date)) {
      // The Moon's quarters are left out here on top of her sign changes, which IsMajorEvent
      // already rejects.
      for (const astro::SkyEvent& e : day->events)
        if (IsMajorEvent(e) && e.kind != astro::EventKind::kPhase)
          events.push_back(Number(date.day, 2) + " " + std::string(MonthShort(date.month)) + " " +
                           Fit(EventCode(e), 4) + " " + ClockTime(e.minuteOfDay));
      for (const astro::Eclipse& e : context.inputs().positions.eclipses)
        if (e.greatest.moment.date == date)
          events.push_back(Number(date.day, 2) + " " + std::string(MonthShort(date.month)) + " " +
                           Fit(EclipseCode(e), 4) + " " + ClockTime(e.greatest.moment.minuteOfDay));
    }
  }
  constexpr int kFirst = 8;
  constexpr int kRows = kPlannerPageLines - 1 - kFirst;
  // Fills the left column from top to bottom, then the right one, at columns 2 and 28. Entries
  // beyond two full columns are not shown.
  for (std::size_t i = 0; i < events.size() && i < 2 * kRows; ++i)
    page.Put(kFirst + static_cast<int>(i % kRows), 2 + 26 * static_cast<int>(i / kRows), events[i]);
  if (events.empty()) page.Put(kFirst, 2, "No positions for this year.");
  return page;
}

Page EphemerisPage(const PlannerContext& context, int part) {
  Page page;
  const PlannerPeriod& period = context.period();
  // Each part shows five bodies: part 1 the Sun to Mars, any other value Jupiter to Pluto.
  const int firstBody = part == 1 ? astro::kSun : astro::kJupiter;
  page.TitleBox(1, "EPHEMERIS " + UpperText(context.periodText()) + (part == 1 ? "" : " (2)"));
  constexpr std::string_view kPositions = "Positions at local noon";
  // The text starts in column 2, which costs 1; the 5 are the " in " before the place and the full
  // stop after it.
  const std::string place =
      PlaceThatFits(context.place(), std::size_t{kPlannerLineWidth - 1} - kPositions.size() - 5);
  page.Put(5, 2, std::string(kPositions) + (place.empty() ? std::string(".") : " in " + place + "."));
  std::string header = "Day   ";
  for (int b = firstBody; b < firstBody + 5; ++b) header += ColumnHeader(b);
  if (part == 1) header += " Ph";
  page.Put(7, 1, header);
  page.Rule(8);
  int line = 9;
  for (int k = 0; k < period.dayCount; ++k) {
    const CivilDate date = astro::AddDays(period.first, k);
    std::string row = std::string(WeekdayShort(Weekday(date))) + " " + Number(date.day, 2);
    if (const astro::DayPositions* day = context.Day(date)) {
      for (int b = firstBody; b < firstBody + 5; ++b) {
        const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
        row += "  " + FullPosition(body.longitude, body.retrograde);
      }
      if (part == 1)
        for (const astro::SkyEvent& e : day->events)
          if (e.kind == astro::EventKind::kPhase) row += " " + QuarterCode(e.quarter);
    }
    page.Put(line++, 1, row);
    // A rule closes the week after weekday 6, but not after the last day. A 31-day month with that
    // weekday on the 1st, 8th, 15th, 22nd and 29th takes 31 + 5 = 36 lines, 9 to 44.
    if (Weekday(date) == 6 && k + 1 < period.dayCount) page.Rule(line++);
  }
  page.Put(line + 1, 2, "21" + SignGlyphText(4) + "34: 21 degrees 34 minutes of Cancer;");
  page.Put(line + 2, 2,
           "R: retrograde." + std::string(part == 1 ? " Ph: the Moon's quarter of the day." : ""));
  return page;
}

Page EphemerisPairPage(const PlannerContext& context, int firstMonth) {
  Page page;
  const int year = context.period().year;
  const int second = firstMonth + 1;
  page.TitleBox(1, "EPHEMERIS " + UpperText(MonthName(firstMonth)) + " AND " +
                       UpperText(MonthName(second)) + " " + std::to_string(year));
  EphemerisBlock(page, context, 5, year, firstMonth);
  if (second <= 12) EphemerisBlock(page, context, 39, year, second);
  page.Put(73, 2, "Noon positions: sign and degrees; R: retrograde.");
  return page;
}

}  // namespace orbidex::zereruze
