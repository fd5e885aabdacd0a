/*
 * Turns the planner's inputs into finished pages, and the pages into the bytes and the name of the
 * planner file. A PlannerContext is built once per planner: it derives the period, the page plan
 * and the cleaned texts, and indexes positions and holidays by day number. BuildPlannerPages then
 * walks the plan in order, and each page builder that needs the days looks them up through the
 * context. The place of a slot in the plan is also its page number, so reordering the plan
 * renumbers the planner.
 */
#include "siblings/zereruze/planner_pages.h"
#include "platform/cp437.h"
#include "platform/text.h"

#include <algorithm>

#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/page_builders.h"

namespace orbidex::zereruze {

namespace {

Page BuildPage(const PlannerContext& context, const PageSpec& slot) {
  switch (slot.kind) {
    case PageKind::kCover: return CoverPage(context);
    case PageKind::kKey: return KeyPage(context);
    case PageKind::kBirthChart: return BirthChartPage(context);
    case PageKind::kTransitSummary: return TransitSummaryPage(context);
    // Two pairs of kinds share a builder and differ only in the last flag: this one with
    // kYearCalendar, and kMonthAtAGlance with kNextMonth.
    case PageKind::kYearAtAGlance: return YearCalendarPage(context, slot.year, true);
    case PageKind::kYearHolidays: return YearHolidaysPage(context);
    case PageKind::kYearSky: return YearSkyPage(context);
    case PageKind::kMonthAtAGlance:
      return MonthAtAGlancePage(context, slot.year, slot.month, false);
    case PageKind::kMonthSky: return MonthSkyPage(context);
    case PageKind::kWeek: return WeekPage(context, slot.date);
    case PageKind::kDay: return DayPage(context, slot.date);
    case PageKind::kEphemeris: return EphemerisPage(context, slot.part);
    case PageKind::kEphemerisPair: return EphemerisPairPage(context, slot.part);
    case PageKind::kNextMonth: return MonthAtAGlancePage(context, slot.year, slot.month, true);
    case PageKind::kYearCalendar: return YearCalendarPage(context, slot.year, false);
    case PageKind::kAddresses: return AddressesPage();
    case PageKind::kNotes: return NotesPage();
    case PageKind::kBackCover: return BackCoverPage(context);
  }
  // Reached only by a kind without a case above; it still yields a page, so the count of pages
  // matches the plan.
  return Page();
}

}  // namespace

std::vector<PlannerHoliday> HolidaysInPeriod(const std::vector<HolidayLine>& lines,
                                             const PlannerPeriod& period) {
  std::vector<PlannerHoliday> found;
  for (const HolidayLine& line : lines) {
    HolidayDate date;
    // An end marker is passed over like an unreadable date and does not stop the scan.
    if (line.endMarker || !ParseHolidayDate(line.date, date)) continue;
    const CivilDate civil{date.year, date.month, date.day};
    if (!period.Contains(civil)) continue;
    found.push_back({civil, line.line1, line.line2});
  }
  // The comparison sees only the day number, so an unstable sort could swap two titles of one
  // date.
  std::stable_sort(found.begin(), found.end(),
                   [](const PlannerHoliday& a, const PlannerHoliday& b) {
                     return astro::DayNumber(a.date) < astro::DayNumber(b.date);
                   });
  return found;
}

// Members are initialised in the order the class declares them, so period_ must be declared ahead
// of plan_ and periodText_, which are computed from it.
PlannerContext::PlannerContext(const PlannerInputs& inputs)
    : inputs_(inputs),
      period_(PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear)),
      plan_(PlanPages(period_)),
      name_(std::string(TrimSpaces(Cp437PlainText(inputs.details.name)))),
      place_(std::string(TrimSpaces(Cp437PlainText(inputs.details.usePlace)))),
      periodText_(PeriodText(period_)) {
  for (std::size_t i = 0; i < inputs.positions.days.size(); ++i) {
    const CivilDate& date = inputs.positions.days[i].date;
    // The value is the index into positions.days. Days outside the period are not entered, so
    // Day() returns null for them even when the positions hold them.
    if (period_.Contains(date)) days_.emplace(astro::DayNumber(date), i);
  }
  for (const PlannerHoliday& h : inputs.holidays) {
    if (!period_.Contains(h.date)) continue;
    HolidayText text{std::string(TrimSpaces(Cp437PlainText(h.line1))),
                     std::string(TrimSpaces(Cp437PlainText(h.line2)))};
    if (text.line1.empty() && text.line2.empty()) continue;
    // A title with only a second line moves up, so a title from the file never has an empty first
    // line.
    if (text.line1.empty()) text.line1.swap(text.line2);
    holidays_[astro::DayNumber(h.date)].push_back(std::move(text));
  }
  // The zone's clock changes stand on their days like holidays, after the
  // titles of the holidays file.
  for (const astro::DayPositions& day : inputs.positions.days) {
    if (!period_.Contains(day.date)) continue;
    for (const astro::ClockChange& change : day.clockChanges) {
      const ClockChangeLines lines = ClockChangeText(change);
      holidays_[astro::DayNumber(day.date)].push_back({lines.line1, lines.line2});
    }
  }
}

std::string PlannerContext::TimesText() const {
  return followsZone() ? "local clock time" : UtcOffsetText(utcOffset());
}

// On a day when the clocks change no single offset holds, so the general wording is used. Without
// a zone to follow, or without positions for the day, the planner's own offset stands in. The
// brackets are dropped when the clock's name is just its offset, which would otherwise print
// twice.
std::string PlannerContext::DayClockText(const astro::DayPositions* day) const {
  if (!followsZone() || !day) return UtcOffsetText(utcOffset());
  if (!day->clockChanges.empty()) return "local clock time";
  const std::string name = ClockName(day->zoneAbbreviation, day->utcOffset);
  const std::string offset = UtcOffsetText(day->utcOffset);
  return name == offset ? offset : name + " (" + offset + ")";
}

const astro::DayPositions* PlannerContext::Day(const CivilDate& date) const {
  const auto found = days_.find(astro::DayNumber(date));
  return found == days_.end() ? nullptr : &inputs_.positions.days[found->second];
}

const std::vector<HolidayText>& PlannerContext::HolidaysOn(const CivilDate& date) const {
  // The caller gets a reference, so a date without holidays needs an empty list that outlives the
  // call.
  static const std::vector<HolidayText> kNone;
  const auto found = holidays_.find(astro::DayNumber(date));
  return found == holidays_.end() ? kNone : found->second;
}

// Pages count from 1, so the slot at index 4 gives 5 and 0 can mean that no such page is planned.
// A negative month matches any month.
int PlannerContext::FirstPage(PageKind kind, int month) const {
  for (std::size_t i = 0; i < plan_.size(); ++i)
    if (plan_[i].kind == kind && (month < 0 || plan_[i].month == month))
      return static_cast<int>(i) + 1;
  return 0;
}

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  const auto w = static_cast<std::size_t>(width);
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // The 1 counts the blank before the word. At width 10, "Labor Day weekend" gives "Labor Day"
    // (5 + 1 + 3 = 9), then "weekend" on a new line, as 9 + 1 + 7 = 17 is too wide.
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      lines.push_back(line);
      line.clear();
    }
    // A word wider than the line keeps its first w characters and loses the rest. The test above
    // has already flushed any text before it, so it starts its own line.
    if (word.size() > w) word = word.substr(0, w);
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

PlannerPages BuildPlannerPages(const PlannerInputs& inputs) {
  const PlannerContext context(inputs);
  PlannerPages pages;
  pages.reserve(context.plan().size());
  for (std::size_t i = 0; i < context.plan().size(); ++i) {
    const PageSpec& slot = context.plan()[i];
    Page page = BuildPage(context, slot);
    // The covers carry no footer but still count, which keeps the printed numbers equal to those
    // of FirstPage.
    if (slot.kind != PageKind::kCover && slot.kind != PageKind::kBackCover)
      page.Footer(context.name(), static_cast<int>(i) + 1, context.periodText());
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string PlannerFileBytes(const PlannerPages& pages) {
  std::string bytes;
  bytes.reserve(pages.size() * kPlannerPageLines * kPlannerRecordBytes);
  for (const Page& page : pages)
    for (int line = 1; line <= kPlannerPageLines; ++line) {
      bytes += page.Line(line);
      bytes += "\r\n";
    }
  return bytes;
}

std::string PlannerFileName(std::string_view baseName, char sizeLetter, int month) {
  std::string name = UpperText(baseName);
  const char size = sizeLetter >= 'a' && sizeLetter <= 'z'
                        ? static_cast<char>(sizeLetter - 'a' + 'A')
                        : sizeLetter;
  // Brings any month into 0 to 99 so that it fills two digits: 7 stays 7, 112 becomes 12 and -1
  // becomes 99.
  const int m = ((month % 100) + 100) % 100;
  return name + "." + std::string(1, size) + Digits(m, 2);
}

}  // namespace orbidex::zereruze
