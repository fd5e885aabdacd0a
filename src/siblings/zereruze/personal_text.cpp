/*
 * Turns sky events, transit passages and void-of-course spans into the short codes and worded rows
 * that the page builders print. Each aspect has a code built from glyphs and a phrase built from
 * names, and both choose by event kind whether the target is a natal point or a moving body. The
 * void functions place a span against one date by its calendar days. VoidTouches is the test to
 * make first, since VoidDayRow and VoidMark take a span that touches neither end of the day as
 * covering all of it.
 */
#include "siblings/zereruze/personal_text.h"

#include <array>

#include "print_layout/glyph_codes.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/planner_calendar.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

// Indexed by the value of AspectKind, so the order here must follow that enum.
constexpr std::array<std::string_view, 5> kVerbs = {"conjunct", "sextile", "square", "trine",
                                                    "opposite"};

// The three special points are picked out first; what is left goes to BodyName as a body index.
// NatalPointCode and NatalPointWords check the range before they call this.
std::string_view PointShort(int point) {
  if (point == astro::kAscendantPoint) return "AC";
  if (point == astro::kMidheavenPoint) return "MC";
  if (point == astro::kNodePoint) return "node";
  return astro::BodyName(point);
}

// The target is a natal point's index for a transit but a body's index otherwise, so the kind must
// be looked at before the number is read.
std::string TargetCode(const astro::SkyEvent& event) {
  return event.kind == astro::EventKind::kTransit ? NatalPointCode(event.target)
                                                  : BodyGlyphText(event.target);
}

std::string TargetWords(const astro::SkyEvent& event) {
  return event.kind == astro::EventKind::kTransit ? NatalPointWords(event.target)
                                                  : std::string(astro::BodyName(event.target));
}

std::string Words(int body, astro::AspectKind kind, const std::string& targetWords) {
  return std::string(astro::BodyName(body)) + " " + std::string(AspectVerb(kind)) + " " +
         targetWords;
}

std::string Spelled(int body, astro::AspectKind kind, const std::string& targetCode,
                    const std::string& targetWords) {
  return BodyGlyphText(body) + " " + AspectGlyphText(kind) + " " + targetCode + "  " +
         Words(body, kind, targetWords);
}

// Where a span stands against a day: -1 before it, 0 on it, 1 after it.
int Side(const astro::PlannerMoment& moment, const astro::CivilDate& date) {
  // Day numbers compare correctly across month and year ends; the time of day plays no part.
  const std::int32_t a = astro::DayNumber(moment.date);
  const std::int32_t d = astro::DayNumber(date);
  return a < d ? -1 : a > d ? 1 : 0;
}

std::string DayAndTime(const astro::PlannerMoment& m) {
  return std::string(WeekdayShort(Weekday(m.date))) + " " + ClockTime(m.minuteOfDay);
}

}  // namespace

std::string AspectGlyphText(astro::AspectKind kind) {
  return std::string(1, AspectGlyph(static_cast<int>(kind)));
}

std::string_view AspectVerb(astro::AspectKind kind) {
  return kVerbs[static_cast<std::size_t>(kind)];
}

std::string NatalPointCode(int point) {
  if (point < 0 || point >= astro::kNatalPointCount) return "n?";
  // The node has a glyph, so it is taken before PointShort, which would give the word "node".
  if (point == astro::kNodePoint) return "n" + NodeGlyphText();
  return "n" + (point < astro::kBodyCount ? BodyGlyphText(point) : std::string(PointShort(point)));
}

std::string NatalPointWords(int point) {
  if (point < 0 || point >= astro::kNatalPointCount) return "natal ?";
  return "natal " + std::string(PointShort(point));
}

std::string AspectEventCode(const astro::SkyEvent& event) {
  return BodyGlyphText(event.body) + AspectGlyphText(event.aspect) + TargetCode(event);
}

std::string AspectEventWords(const astro::SkyEvent& event) {
  return Words(event.body, event.aspect, TargetWords(event));
}

std::string AspectEventText(const astro::SkyEvent& event) {
  return Spelled(event.body, event.aspect, TargetCode(event), TargetWords(event));
}

std::string PassageText(const astro::TransitPassage& passage) {
  return Spelled(passage.body, passage.aspect, NatalPointCode(passage.point),
                 NatalPointWords(passage.point));
}

bool VoidTouches(const astro::VoidOfCourse& span, const astro::CivilDate& date) {
  // Both ends count: a span that ends at 00:00 still touches that date.
  return Side(span.begins, date) <= 0 && Side(span.ends, date) >= 0;
}

VoidRow VoidDayRow(const astro::VoidOfCourse& span, const astro::CivilDate& date,
                   const astro::DayPositions* day, bool followsZone) {
  const std::string moon = BodyGlyphText(astro::kMoon) + " void of course";
  const bool startsToday = Side(span.begins, date) == 0;
  const bool endsToday = Side(span.ends, date) == 0;
  // Begin and end each bring their own offset, as the clocks may change in between. Without a day
  // there is no suffix.
  const auto clock = [&](double offset) {
    return day ? ClockSuffix(*day, followsZone, offset) : std::string();
  };
  const std::string begins = ClockTime(span.begins.minuteOfDay) + clock(span.beginsOffset);
  const std::string ends = ClockTime(span.ends.minuteOfDay) + clock(span.endsOffset);
  // A span that both starts and ends today is listed once, at its start. The instant is local
  // minutes less the offset: 22:15 at UTC-5 gives 1335 + 300 = 1635.
  if (startsToday)
    return {span.begins.minuteOfDay - span.beginsOffset * 60.0, begins,
            moon + " until " + (endsToday ? ends : DayAndTime(span.ends))};
  if (endsToday)
    return {span.ends.minuteOfDay - span.endsOffset * 60.0, ends,
            moon + " ends, since " + DayAndTime(span.begins)};
  // The huge negative instant sorts the row ahead of the day's timed events, and the blanks fill
  // the time column.
  return {-1e9, "     ", moon + " all day, until " + DayAndTime(span.ends)};
}

std::string VoidMark(const astro::VoidOfCourse& span, const astro::CivilDate& date) {
  const bool startsToday = Side(span.begins, date) == 0;
  const bool endsToday = Side(span.ends, date) == 0;
  // Tested before the single ends, or a span within one day would lose its end time.
  if (startsToday && endsToday)
    return "v/c " + ClockTime(span.begins.minuteOfDay) + "-" + ClockTime(span.ends.minuteOfDay);
  if (startsToday) return "v/c " + ClockTime(span.begins.minuteOfDay) + "-";
  if (endsToday) return "v/c -" + ClockTime(span.ends.minuteOfDay);
  return "v/c all day";
}

}  // namespace orbidex::zereruze
