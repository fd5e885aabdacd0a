// A day on a page of its own (month planners) and a week on a page (both).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/horizon_text.h"
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/place_names.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

constexpr int kWeekBlockLines = 10;
constexpr std::size_t kMostHolidayRows = 9;

std::string Speed(double degreesPerDay) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", std::isfinite(degreesPerDay) ? degreesPerDay : 0.0);
  return text;
}

// Holiday texts wrapped under a "*" for a width from column 2.
std::vector<std::string> HolidayRows(const std::vector<HolidayText>& holidays, bool joinLines) {
  std::vector<std::string> rows;
  constexpr int kWidth = kPlannerLineWidth - 4;
  for (const HolidayText& h : holidays) {
    const std::string joined = h.line2.empty() ? h.line1 : h.line1 + " - " + h.line2;
    if (joinLines && static_cast<int>(joined.size()) <= kWidth) {
      rows.push_back("* " + joined);
      continue;
    }
    bool first = true;
    for (const std::string& part : {h.line1, h.line2})
      for (const std::string& l : WrapText(part, kWidth)) {
        rows.push_back((first ? "* " : "  ") + l);
        first = false;
      }
  }
  return rows;
}

std::string PhaseName(const astro::DayPositions& day) {
  return Cp437PlainText(day.moonPhaseName).substr(0, 20);
}

std::string PhaseText(const astro::DayPositions& day) {
  return PhaseName(day) + ", " + std::to_string(LitPercent(day.moonPhaseAngle)) + "% lit";
}

// "The sky at noon": a line a body with its name, position and daily
// motion, or, when the page is crowded, two rows of five positions; then
// the Moon's phase.
DaySection SkySection(const PlannerContext& context, const CivilDate& date) {
  // The rule keeps a few strokes after its caption.
  const std::string place = PlaceThatFits(context.place(), std::size_t{kPlannerLineWidth - 24});
  DaySection section{
      DayPart::kSky, "The sky at noon" + (place.empty() ? std::string() : " in " + place), 2, {}};
  const astro::DayPositions* day = context.Day(date);
  if (!day) {
    section.forms.push_back(FixedRows({"No positions for this day."}));
    return section;
  }
  std::vector<std::string> lines;
  for (int b = 0; b < astro::kBodyCount; ++b) {
    const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
    lines.push_back(Fit(BodyGlyphText(b) + " " + std::string(astro::BodyName(b)), 12) +
                    Fit(FullPosition(body.longitude, body.retrograde), 8) +
                    Fit(astro::SignName(astro::SignOfLongitude(body.longitude)), 13) +
                    RightIn(Speed(body.speed), 7) + " a day");
  }
  std::vector<std::string> rows(2);
  for (int b = 0; b < astro::kBodyCount; ++b) {
    const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
    rows[static_cast<std::size_t>(b / 5)] +=
        Fit(BodyGlyphText(b) + CompactPosition(body.longitude, body.retrograde), 10);
  }
  lines.push_back(Fit(NodeGlyphText() + " True Node", 12) +
                  Fit(FullPosition(day->node.longitude, day->node.retrograde), 8) +
                  std::string(astro::SignName(day->node.sign)));
  const std::string phase = BodyGlyphText(astro::kMoon) + " " + PhaseText(*day);
  lines.push_back(phase);
  rows.push_back(Fit(NodeGlyphText() + CompactPosition(day->node.longitude, day->node.retrograde),
                     10) +
                 phase);
  // The Sun's and the Moon's rising and setting, on one line when both fit.
  const bool named = context.followsZone() && !day->clockChanges.empty();
  const std::string sun = RiseSetText(astro::kSun, day->sun, *day, named);
  const std::string moon = RiseSetText(astro::kMoon, day->moon, *day, named);
  std::vector<std::string> riseSet;
  if (static_cast<int>(sun.size() + moon.size()) + 3 <= kPlannerLineWidth - 2)
    riseSet = {sun + "   " + moon};
  else
    riseSet = {sun, moon};
  for (const std::string& line : riseSet) {
    lines.push_back(line);
    rows.push_back(line);
  }
  section.forms.push_back(FixedRows(std::move(lines)));
  section.forms.push_back(FixedRows(std::move(rows)));
  return section;
}

// The appointments, an hour to a line to write on with a free line after
// it: 7:00 to 21:00, on a crowded page 7:00 to 20:00, at least 8:00 to
// 20:00.
DaySection HoursSection() {
  struct Span {
    int first;
    int last;
  };
  constexpr Span kSpans[] = {{7, 21}, {7, 20}, {8, 20}};
  DaySection section{DayPart::kHours, "Appointments", 2, {}};
  for (const Span& span : kSpans) {
    std::vector<std::string> rows;
    for (int h = span.first; h <= span.last; ++h) {
      rows.push_back(RightIn(std::to_string(h), 2) + ":00  " + WritingDots(9));
      for (int k = 1; k < kWritingLineSpacing; ++k) rows.emplace_back();
    }
    section.forms.push_back(FixedRows(std::move(rows)));
  }
  return section;
}

}  // namespace

Page DayPage(const PlannerContext& context, const CivilDate& date) {
  Page page;
  const int weekday = Weekday(date);
  page.TitleBox(1, UpperText(WeekdayName(weekday)), UpperText(LongDate(date)));
  page.Put(
      4, 2,
      "day " + std::to_string(DayOfYear(date)) + " of " + std::to_string(DaysInYear(date.year)));
  page.Put(4, 40, RightIn("week " + std::to_string(IsoWeek(date)), 10));

  std::vector<DaySection> sections;
  std::vector<std::string> holidays = HolidayRows(context.HolidaysOn(date), false);
  if (holidays.size() > kMostHolidayRows) holidays.resize(kMostHolidayRows);
  if (!holidays.empty()) sections.push_back({DayPart::kHolidays, "", 2, {FixedRows(holidays)}});
  sections.push_back(SkySection(context, date));
  for (DaySection& section : PersonalDaySections(context, date))
    sections.push_back(std::move(section));
  sections.push_back(HoursSection());
  LayOutDay(page, sections, 6);
  return page;
}

Page WeekPage(const PlannerContext& context, const CivilDate& monday) {
  Page page;
  const CivilDate sunday = astro::AddDays(monday, 6);
  std::string range;
  if (monday.year != sunday.year)
    range = DayMonth(monday) + " " + std::to_string(monday.year) + " - " + DayMonth(sunday) + " " +
            std::to_string(sunday.year);
  else if (monday.month != sunday.month)
    range = DayMonth(monday) + " - " + DayMonth(sunday) + " " + std::to_string(sunday.year);
  else
    range = std::to_string(monday.day) + " - " + std::to_string(sunday.day) + " " +
            std::string(MonthName(monday.month)) + " " + std::to_string(monday.year);
  page.TitleBox(1, "WEEK " + std::to_string(IsoWeek(monday)), UpperText(range));

  for (int k = 0; k < 7; ++k) {
    const CivilDate date = astro::AddDays(monday, k);
    const int top = 4 + kWeekBlockLines * k;
    const int end = top + kWeekBlockLines;
    const astro::DayPositions* day = context.Day(date);
    const auto& holidays = context.HolidaysOn(date);

    page.Rule(top);
    page.Put(top, 1,
             UpperText(std::string(WeekdayShort(Weekday(date))) + " " + std::to_string(date.day) +
                       " " + std::string(MonthShort(date.month))) +
                 (holidays.empty() ? " " : " * "));
    if (!day) continue;
    const std::string phase = PhaseName(*day);
    page.Put(top, kPlannerLineWidth - static_cast<int>(phase.size()) - 1, " " + phase + " ");

    int line = top + 1;
    for (int row = 0; row < 2; ++row, ++line)
      for (int i = 0; i < 5; ++i) {
        const int b = row * 5 + i;
        const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
        page.Put(line, 2 + 10 * i,
                 BodyGlyphText(b) + CompactPosition(body.longitude, body.retrograde));
      }

    WeekDayMarks(page, context, date, HolidayRows(holidays, true), line, end);
  }
  return page;
}

}  // namespace orbidex::zereruze
