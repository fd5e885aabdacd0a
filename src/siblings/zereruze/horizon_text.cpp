/*
 * Turns rise, set and eclipse data into the short texts printed on planner pages. The rise and set
 * text and the eclipse detail write their times through one helper, which adds a weekday when the
 * moment falls on another date and the clock's name when asked. The eclipse texts pick their glyph
 * from the solar flag, the new Moon's for a solar eclipse and the full Moon's for a lunar one.
 * Nothing is kept between calls.
 */
#include "siblings/zereruze/horizon_text.h"

#include <cmath>
#include <cstdio>

#include "astro/eclipses.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/planner_calendar.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

// Without a day there is nothing to compare with, so the text is the bare clock time even when
// named is set.
std::string TimeOn(const astro::ClockMoment& m, const astro::DayPositions* day, bool named) {
  std::string text;
  // A contact past midnight says its day.
  if (day && m.moment.date != day->date)
    text = std::string(WeekdayShort(Weekday(m.moment.date))) + " ";
  text += ClockTime(m.moment.minuteOfDay);
  if (named && day) text += ClockSuffix(*day, true, m.utcOffset);
  return text;
}

// A NaN or infinite value prints as 0.000.
std::string Fixed3(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
  return text;
}

}  // namespace

std::string RiseSetText(int body, const astro::RiseSet& r, const astro::DayPositions& day,
                        bool named) {
  const std::string glyph = BodyGlyphText(body);
  const bool sun = body == astro::kSun;
  switch (r.horizon) {
    case astro::Horizon::kUpAllDay:
      return glyph + (sun ? " polar day: the Sun does not set" : " up all day");
    case astro::Horizon::kDownAllDay:
      return glyph + (sun ? " polar night: the Sun does not rise" : " below the horizon all day");
    case astro::Horizon::kRisesOrSets: break;
  }
  const auto time = [&](bool known, const astro::ClockMoment& m) {
    return known ? TimeOn(m, &day, named) : std::string("-");
  };
  // A missing rise or set is worded here, so its moment is not read.
  std::string rise = r.rises ? "rises " + time(true, r.rise) : "no rising";
  std::string set = r.sets ? "sets " + time(true, r.set) : "no setting";
  // The Moon may set before it rises on the day.
  if (r.rises && r.sets && astro::InstantMinutes(r.set) < astro::InstantMinutes(r.rise))
    return glyph + " " + set + ", " + rise;
  return glyph + " " + rise + ", " + set;
}

std::string EclipseText(const astro::Eclipse& e) {
  std::string kind(astro::EclipseKindName(e.kind));
  return PhaseGlyphText(e.solar ? astro::kNewMoon : astro::kFullMoon) + " " + kind +
         (e.solar ? " solar" : " lunar") + " eclipse in " +
         FullPosition(e.longitude, false).substr(0, 5);
}

std::string EclipseCode(const astro::Eclipse& e) {
  std::string kind(astro::EclipseKindName(e.kind).substr(0, 3));
  // The kind must begin with a capital letter, for this shifts it by its distance from A: Total is
  // cut to Tot and becomes tot.
  kind[0] = static_cast<char>(kind[0] - 'A' + 'a');
  return PhaseGlyphText(e.solar ? astro::kNewMoon : astro::kFullMoon) + kind;
}

std::vector<std::string> EclipseDetail(const astro::Eclipse& e, const astro::DayPositions* day,
                                       bool named, int width) {
  // Obscuration is a fraction: 0.954 becomes 95.4 and prints as 95%.
  std::string text = "magnitude " + Fixed3(e.magnitude) + ", ";
  if (e.solar && e.visible)
    text += "seen here " + TimeOn(e.begins, day, named) + " to " + TimeOn(e.ends, day, named) +
            ", greatest " + TimeOn(e.maximum, day, named) + ", " +
            std::to_string(static_cast<int>(std::lround(e.obscuration * 100))) +
            "% of the Sun covered";
  else if (e.solar)
    text += "not seen here";
  else
    text += e.visible ? "seen here, the Moon is up" : "not seen here: the Moon is down";
  return WrapText(text, width);
}

}  // namespace orbidex::zereruze
