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
constexpr int kFirstHour = 7;
constexpr int kLastHour = 21;

std::string Speed(double degreesPerDay) {
  char text[32];
  // The sign is printed for forward motion too, and a speed that is not finite becomes "+0.00"
  // rather than "nan" or "inf" on the page.
  std::snprintf(text, sizeof text, "%+.2f", std::isfinite(degreesPerDay) ? degreesPerDay : 0.0);
  return text;
}

// Holiday texts wrapped under a "*" for a width from column 2.
std::vector<std::string> HolidayRows(const std::vector<HolidayText>& holidays, bool joinLines) {
  std::vector<std::string> rows;
  // Two columns go to the start at column 2 and two to the "* " or its indent.
  constexpr int kWidth = kPlannerLineWidth - 4;
  for (const HolidayText& h : holidays) {
    const std::string joined = h.line2.empty() ? h.line1 : h.line1 + " - " + h.line2;
    // The week's blocks are short, so WeekPage asks for both texts on one row where they fit;
    // DayPage keeps them apart. A joined text that is too long falls through to the wrapping
    // below.
    if (joinLines && static_cast<int>(joined.size()) <= kWidth) {
      rows.push_back("* " + joined);
      continue;
    }
    // Only the first row of a holiday gets the star; the rest, including its second text, are
    // indented under it.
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
  // Converted before the cut, so the limit of 20 counts characters as the page prints them.
  return Cp437PlainText(day.moonPhaseName).substr(0, 20);
}

std::string PhaseText(const astro::DayPositions& day) {
  return PhaseName(day) + ", " + std::to_string(LitPercent(day.moonPhaseAngle)) + "% lit";
}

}  // namespace

// Fills the page from the top with one running line. The holidays, the sky and the events take
// what they need, and the hours and notes share the rest, so a line added above shrinks the
// appointments.
Page DayPage(const PlannerContext& context, const CivilDate& date) {
  Page page;
  const int weekday = Weekday(date);
  page.TitleBox(1, UpperText(WeekdayName(weekday)), UpperText(LongDate(date)));
  page.Put(
      4, 2,
      "day " + std::to_string(DayOfYear(date)) + " of " + std::to_string(DaysInYear(date.year)));
  page.Put(4, 40, RightIn("week " + std::to_string(IsoWeek(date)), 10));

  int line = 6;
  for (const std::string& row : HolidayRows(context.HolidaysOn(date), false)) {
    if (line > 14) break;
    page.Put(line++, 2, row);
  }
  if (line > 6) ++line;

  // The rule keeps a few strokes after its caption.
  const std::string place = PlaceThatFits(context.place(), std::size_t{kPlannerLineWidth - 24});
  // The fixed words with " in " take 19 columns, so a place of at most the line width less 24
  // leaves five.
  page.Rule(line++, "The sky at noon" + (place.empty() ? std::string() : " in " + place));
  const astro::DayPositions* day = context.Day(date);
  if (day) {
    for (int b = 0; b < astro::kBodyCount; ++b) {
      const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
      page.Put(line, 2, BodyGlyphText(b) + " " + std::string(astro::BodyName(b)));
      page.Put(line, 14, FullPosition(body.longitude, body.retrograde));
      page.Put(line, 22, std::string(astro::SignName(astro::SignOfLongitude(body.longitude))));
      page.Put(line, 35, RightIn(Speed(body.speed), 7) + " a day");
      ++line;
    }
    page.Put(line, 2, NodeGlyphText() + " True Node");
    page.Put(line, 14, FullPosition(day->node.longitude, day->node.retrograde));
    page.Put(line++, 22, std::string(astro::SignName(day->node.sign)));
    page.Put(line++, 2, BodyGlyphText(astro::kMoon) + " " + PhaseText(*day));
    // The Sun's and the Moon's rising and setting, on one line when both fit.
    const bool named = context.followsZone() && !day->clockChanges.empty();
    // The rising and setting times name their clock only where the planner follows a zone and the
    // clocks change that day.
    const std::string sun = RiseSetText(astro::kSun, day->sun, *day, named);
    const std::string moon = RiseSetText(astro::kMoon, day->moon, *day, named);
    // The 3 is the gap between the two texts and the 2 allows for their start at column 2.
    if (static_cast<int>(sun.size() + moon.size()) + 3 <= kPlannerLineWidth - 2) {
      page.Put(line++, 2, sun + "   " + moon);
    } else {
      page.Put(line++, 2, sun);
      page.Put(line++, 2, moon);
    }
  } else {
    page.Put(line++, 2, "No positions for this day.");
  }

  line = DayEventSections(page, context, date, line + 1) + 1;
  const int room = kPlannerPageLines - line;  // lines up to the footer
  // Seven lines are held back for the rule and the notes. Fifteen hours with a free line after
  // each need 30 + 7 = 37 lines; below that the hours stand on consecutive lines.
  const int spacing = room >= 2 * (kLastHour - kFirstHour + 1) + 7 ? 2 : 1;
  // With 30 lines of room all fifteen hours still fit; with 20 there are 13, from 7:00 to 19:00;
  // with 7 or fewer there are none and the caption is left out as well.
  const int hours = std::min(kLastHour - kFirstHour + 1, std::max(0, (room - 7) / spacing));
  if (hours > 0) {
    page.Rule(line++, "Appointments");
    for (int h = 0; h < hours; ++h) {
      page.Put(line, 2, RightIn(std::to_string(kFirstHour + h), 2) + ":00");
      page.WritingLine(line, 9);
      line += spacing;
    }
  }
  if (line < kPlannerPageLines - 2) {
    page.Rule(line++, "Notes");
    for (++line; line < kPlannerPageLines - 1; line += 2) page.WritingLine(line);
  }
  return page;
}

// The date must be a Monday: the week number is taken from it and the seven blocks are counted on
// from it.
Page WeekPage(const PlannerContext& context, const CivilDate& monday) {
  Page page;
  const CivilDate sunday = astro::AddDays(monday, 6);
  std::string range;
  // The year, and then the month, is written twice only when the week crosses into a new one;
  // otherwise it stands once at the end.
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
    // One past the block's last line, which is also the rule of the next day.
    const int end = top + kWeekBlockLines;
    const astro::DayPositions* day = context.Day(date);
    const auto& holidays = context.HolidaysOn(date);

    page.Rule(top);
    // Written after the rule so that the label replaces its strokes; the star marks a day with
    // holidays.
    page.Put(top, 1,
             UpperText(std::string(WeekdayShort(Weekday(date))) + " " + std::to_string(date.day) +
                       " " + std::string(MonthShort(date.month))) +
                 (holidays.empty() ? " " : " * "));
    // A day without positions keeps just its rule and label.
    if (!day) continue;
    const std::string phase = PhaseName(*day);
    page.Put(top, kPlannerLineWidth - static_cast<int>(phase.size()) - 1, " " + phase + " ");

    int line = top + 1;
    for (int row = 0; row < 2; ++row, ++line)
      for (int i = 0; i < 5; ++i) {
        // Two rows of five, ten columns each: row 1 with i = 3 is body 8 at column 32. The bodies
        // array must hold at least ten.
        const int b = row * 5 + i;
        const astro::BodyDay& body = day->bodies[static_cast<std::size_t>(b)];
        page.Put(line, 2 + 10 * i,
                 BodyGlyphText(b) + CompactPosition(body.longitude, body.retrograde));
      }

    // The two rows of bodies leave line at top + 3, so the holidays and the day's marks share the
    // seven lines before end.
    WeekDayMarks(page, context, date, HolidayRows(holidays, true), line, end);
  }
  return page;
}

}  // namespace orbidex::zereruze
