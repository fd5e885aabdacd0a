// Calendar pages: a month at a glance, a year's twelve months, the year's
// holidays, and the pages for addresses and notes.
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

// Seven cells of 6 and eight strokes make a line of 50 columns. The text of cell k therefore
// starts at column 2 + 7 * k, and the 7 in MonthAtAGlancePage is this width plus one stroke, so
// both must change together.
constexpr int kCellWidth = 6;
constexpr int kCellLines = 5;

std::string GridLine(std::string_view left, std::string_view joint, std::string_view right) {
  std::string line(left);
  for (int k = 0; k < 7; ++k) {
    line += Repeat(box::kHorizontal, kCellWidth);
    line += k < 6 ? joint : right;
  }
  return line;
}

// A holiday as one or two lines after a date column of the given width.
void HolidayLines(std::vector<std::string>& out, const std::string& date,
                  const HolidayText& holiday) {
  // The indent is as long as the date column, so a second line starts exactly under the first
  // line's title whatever column the caller passes.
  const std::string indent(date.size(), ' ');
  std::string first = date + holiday.line1;
  if (!holiday.line2.empty()) {
    if (first.size() + 3 + holiday.line2.size() <=
        static_cast<std::size_t>(kPlannerLineWidth - 1)) {
      out.push_back(first + " - " + holiday.line2);
      return;
    }
    out.push_back(first);
    out.push_back(indent + holiday.line2);
    return;
  }
  out.push_back(first);
}

// Writes a captioned list from a line up to (not including) endLine; when it
// does not fit, its last line says what is left out. Returns the next line.
int Section(Page& page, int line, int endLine, std::string_view caption,
            const std::vector<std::string>& items, std::string_view overflow) {
  // A caption needs at least one line below it. With less room, or nothing to list, the line comes
  // back unchanged, so the next section can start in the same place.
  if (items.empty() || line + 1 >= endLine) return line;
  page.Rule(line++, caption);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (line == endLine - 1 && i + 1 < items.size()) {
      page.Put(line++, 2,
               "... " + std::to_string(items.size() - i) + " more " + std::string(overflow));
      break;
    }
    if (line >= endLine) break;
    page.Put(line++, 1, items[i]);
  }
  // The extra line leaves a gap before the next caption. The result can lie past endLine, which
  // the check at the top of the next call turns into an empty section.
  return line + 1;
}

std::string DayColumn(const CivilDate& date) {
  return " " + std::string(WeekdayShort(Weekday(date))) + " " + Number(date.day, 2) + "  ";
}

// Days are two characters wide with one between them, so a month is 7 * 2 + 6 = 20 columns, the
// width its name is centred in. Name, header and up to six week rows take at most eight lines,
// which fits the nine-line step of YearCalendarPage.
void MiniMonth(Page& page, const PlannerContext& context, int line, int column, int year,
               int month) {
  page.Put(line, column, CentreIn(UpperText(MonthName(month)), 20));
  std::string header;
  for (int w = 0; w < 7; ++w) header += std::string(WeekdayTwo(w)) + (w < 6 ? " " : "");
  page.Put(line + 1, column, header);
  const CivilDate first{year, month, 1};
  const int offset = Weekday(first);
  const int days = astro::DaysInMonth(year, month);
  for (int d = 1; d <= days; ++d) {
    // Counts cells from the first weekday column. In a month with offset 2, day 1 is cell 2 (row
    // 0, third column) and day 13 is cell 14 (row 2, first column).
    const int cell = offset + d - 1;
    const int row = cell / 7;
    const int col = column + 3 * (cell % 7);
    page.Put(line + 2 + row, col, Number(d, 2));
    // The star goes into the gap after the two-digit day, so it moves nothing else in the row.
    if (context.HasHoliday({year, month, d})) page.Put(line + 2 + row, col + 2, "*");
  }
}

}  // namespace

Page MonthAtAGlancePage(const PlannerContext& context, int year, int month, bool planningAhead) {
  Page page;
  const std::string title = UpperText(MonthName(month)) + " " + std::to_string(year);
  page.TitleBox(1, planningAhead ? "PLANNING AHEAD: " + title : title);
  for (int w = 0; w < 7; ++w) page.Put(5, 2 + 7 * w, CentreIn(WeekdayShort(w), kCellWidth));

  const CivilDate first{year, month, 1};
  const int offset = Weekday(first);
  const int days = astro::DaysInMonth(year, month);
  // Adding 6 before dividing rounds up to whole weeks: offset 5 with 31 days gives 42 / 7 = 6
  // rows, offset 0 with 28 days gives 34 / 7 = 4.
  const int rows = (offset + days + 6) / 7;
  int line = 6;
  page.Put(line++, 1, GridLine(box::kTopLeft, box::kTeeDown, box::kTopRight));
  for (int r = 0; r < rows; ++r) {
    for (int l = 0; l < kCellLines; ++l) {
      std::string text(box::kVertical);
      for (int k = 0; k < 7; ++k)
        text += std::string(kCellWidth, ' ') + std::string(box::kVertical);
      page.Put(line + l, 1, text);
    }
    for (int k = 0; k < 7; ++k) {
      // The inverse of the cell count: with offset 2, the first row's k = 0 gives -1 and is left
      // blank, and k = 2 gives day 1.
      const int d = r * 7 + k - offset + 1;
      if (d < 1 || d > days) continue;
      const CivilDate date{year, month, d};
      const int column = 2 + 7 * k;
      page.Put(line, column, Number(d, 2));
      if (context.HasHoliday(date)) page.Put(line, column + 2, "*");
      // A day without positions still shows its number and star; only the phase and the Moon's
      // sign are left out.
      if (const astro::DayPositions* day = context.Day(date)) {
        for (const astro::SkyEvent& e : day->events)
          if (e.kind == astro::EventKind::kPhase)
            page.Put(line, column + 4, QuarterCode(e.quarter));
        const astro::BodyDay& moon = day->bodies[astro::kMoon];
        page.Put(
            line + 1, column,
            BodyGlyphText(astro::kMoon) + SignGlyphText(astro::SignOfLongitude(moon.longitude)));
      }
    }
    line += kCellLines;
    // Inner rows close with a crossing line that also serves as the top of the next week, so each
    // week takes kCellLines + 1 lines.
    page.Put(line++, 1,
             r + 1 < rows ? GridLine(box::kTeeRight, box::kCross, box::kTeeLeft)
                          : GridLine(box::kBottomLeft, box::kTeeUp, box::kBottomRight));
  }

  // The first line the lists may not use. Six weeks bring the line to 7 + 6 * 6 = 43, and with the
  // free line the lists start at 44; four weeks start them at 32.
  const int end = kPlannerPageLines - 1;
  line += 1;
  // A month planned ahead gets writing lines in place of the lists and returns before any are
  // gathered.
  if (planningAhead) {
    page.Rule(line++, "Plans");
    for (++line; line < end; line += 2) page.WritingLine(line);
    return page;
  }

  std::vector<std::string> holidays;
  std::vector<std::string> phases;
  std::vector<std::string> planets;
  for (int d = 1; d <= days; ++d) {
    const CivilDate date{year, month, d};
    for (const HolidayText& h : context.HolidaysOn(date))
      HolidayLines(holidays, DayColumn(date), h);
    if (const astro::DayPositions* day = context.Day(date))
      for (const astro::SkyEvent& e : day->events) {
        const std::string text = DayColumn(date) + ClockTime(e.minuteOfDay) + "  " + EventText(e);
        // Phases have a list of their own, and of the other events only the major ones are kept
        // for the month.
        if (e.kind == astro::EventKind::kPhase)
          phases.push_back(text);
        else if (IsMajorEvent(e))
          planets.push_back(text);
      }
  }
  // The order is the priority: each section takes what it needs from the lines left by those
  // before it, so on a crowded page the later ones are cut or dropped first.
  line = Section(page, line, end, "Holidays and reminders", holidays, "in the days");
  line = Section(page, line, end, "Moon phases", phases, "in the days");
  line = Section(page, line, end, "Planets", planets, "on the sky pages");
  line = Section(page, line, end, "Your slow transits", SlowTransitRows(context, year, month),
                 "in the days");
  Section(page, line, end, "Stations on your chart", NatalStationRows(context, year, month),
          "in the days");
  return page;
}

Page YearCalendarPage(const PlannerContext& context, int year, bool atAGlance) {
  Page page;
  page.TitleBox(1, (atAGlance ? "YEAR AT A GLANCE " : "CALENDAR ") + std::to_string(year));
  for (int m = 1; m <= 12; ++m)
    MiniMonth(page, context, 5 + 9 * ((m - 1) / 2), 3 + 25 * ((m - 1) % 2), year, m);
  page.Put(60, 3, "*  a holiday or reminder in this planner");
  if (!atAGlance) return page;

  // The new and full Moons of the year in two columns.
  std::vector<std::string> moons;
  for (const astro::DayPositions& day : context.inputs().positions.days) {
    // The positions may hold days outside the year shown, and those would otherwise mix into the
    // list.
    if (day.date.year != year) continue;
    for (const astro::SkyEvent& e : day.events)
      if (e.kind == astro::EventKind::kPhase &&
          (e.quarter == astro::kNewMoon || e.quarter == astro::kFullMoon))
        moons.push_back(QuarterCode(e.quarter) + " " + Number(day.date.day, 2) + " " +
                        std::string(MonthShort(day.date.month)) + " " + ClockTime(e.minuteOfDay));
  }
  if (moons.empty()) return page;
  page.Rule(62, "New and full Moons");
  constexpr int kRows = 73 - 63;
  for (std::size_t i = 0; i < moons.size() && i < 3 * kRows; ++i)
    page.Put(63 + static_cast<int>(i % kRows), 2 + 17 * static_cast<int>(i / kRows), moons[i]);
  return page;
}

Page YearHolidaysPage(const PlannerContext& context) {
  Page page;
  const PlannerPeriod& period = context.period();
  page.TitleBox(1, "HOLIDAYS AND REMINDERS " + std::to_string(period.year));
  std::vector<std::string> lines;
  // Walks the days of the period in order, so the lines come out sorted by date without a sort.
  for (int k = 0; k < period.dayCount; ++k) {
    const CivilDate date = astro::AddDays(period.first, k);
    for (const HolidayText& h : context.HolidaysOn(date))
      HolidayLines(lines, " " + ShortDate(date) + "  ", h);
  }
  if (lines.empty()) {
    page.Put(5, 2, "No public holidays of the place of use and");
    page.Put(6, 2, "no reminders of HOLIDAYS.DAT for " + std::to_string(period.year) + ".");
    return page;
  }
  // The caption doubles as the heading of the date and title columns.
  Section(page, 5, kPlannerPageLines - 1, "Date        Title", lines, "in the month pages");
  return page;
}

Page AddressesPage() {
  Page page;
  page.TitleBox(1, "ADDRESSES AND TELEPHONE NUMBERS");
  // An entry takes four lines and a free one. Testing line + 3 makes sure that the telephone line
  // fits too, so no entry is started that the page would cut.
  for (int line = 5; line + 3 < kPlannerPageLines - 1; line += 5) {
    page.Put(line, 2, "Name");
    page.WritingLine(line, 12);
    page.Put(line + 1, 2, "Address");
    page.WritingLine(line + 1, 12);
    page.WritingLine(line + 2, 12);
    page.Put(line + 3, 2, "Telephone");
    page.WritingLine(line + 3, 12);
  }
  return page;
}

Page NotesPage() {
  Page page;
  page.TitleBox(1, "NOTES");
  for (int line = 6; line < kPlannerPageLines - 1; line += 2) page.WritingLine(line);
  return page;
}

}  // namespace orbidex::zereruze
