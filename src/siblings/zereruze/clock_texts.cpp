/*
 * Turns clock changes and UTC offsets into the words the pages print. ClockChangeText describes a
 * change itself, while the other functions name the clock a time is on. Those for a day's times
 * end in OffsetClockName, which matches the offset against the day's changes and then against the
 * day's own offset. Names go through ClockName, so a clock is written the same way everywhere.
 * Nothing is stored between calls.
 */
#include "siblings/zereruze/clock_texts.h"

#include <cmath>
#include <cstdlib>

#include "siblings/zereruze/planner_calendar.h"

namespace orbidex::zereruze {

namespace {

// "1 hour", "30 minutes", "1 hour 30 minutes".
std::string Amount(int minutes) {
  const auto unit = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // 90 becomes "1 hour 30 minutes", 60 "1 hour" and 30 "30 minutes"; a part that is zero is not
  // named.
  const int hours = minutes / 60;
  const int rest = minutes % 60;
  if (hours == 0) return unit(rest, "minute", "minutes");
  if (rest == 0) return unit(hours, "hour", "hours");
  return unit(hours, "hour", "hours") + " " + unit(rest, "minute", "minutes");
}

// The old clock's time of the change; a change at the day's end is 24:00.
std::string ChangeTime(int minuteOfDay) {
  if (minuteOfDay >= 1440) return "24:00";
  return ClockTime(minuteOfDay);
}

bool Letters(std::string_view text) {
  // An empty abbreviation counts as no name, so ClockName falls back to the offset, as it does for
  // numeric ones such as "-04".
  if (text.empty()) return false;
  for (const char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

}  // namespace

std::string ClockName(std::string_view abbreviation, double utcOffset) {
  return Letters(abbreviation) ? std::string(abbreviation) : UtcOffsetText(utcOffset);
}

ClockChangeLines ClockChangeText(const astro::ClockChange& c) {
  const char* what = !c.summerBefore && c.summerAfter   ? "Summer time begins"
                     : c.summerBefore && !c.summerAfter ? "Summer time ends"
                                                        : "The clocks change";
  // Rounded because offsets are fractions of an hour held as doubles, and a plain cast could lose
  // a minute. From 10 to 11 hours gives 60, "forward 1 hour".
  const long shift = std::lround((c.offsetAfter - c.offsetBefore) * 60.0);
  ClockChangeLines lines;
  lines.line1 = std::string(what) + ", now " + ClockName(c.abbreviationAfter, c.offsetAfter);
  lines.line2 = std::string("Clocks go ") + (shift > 0 ? "forward " : "back ") +
                Amount(static_cast<int>(std::labs(shift))) + " at " + ChangeTime(c.minuteOfDay);
  return lines;
}

std::string EventClockName(const astro::DayPositions& day, const astro::SkyEvent& event) {
  return OffsetClockName(day, event.utcOffset);
}

std::string OffsetClockName(const astro::DayPositions& day, double utcOffset) {
  // The changes come first because the day's own offset is a single value and cannot name both
  // sides of a change. The comparison is exact, so the caller must pass the offset as stored, not
  // one recomputed.
  for (const astro::ClockChange& c : day.clockChanges) {
    if (utcOffset == c.offsetBefore) return ClockName(c.abbreviationBefore, c.offsetBefore);
    if (utcOffset == c.offsetAfter) return ClockName(c.abbreviationAfter, c.offsetAfter);
  }
  if (utcOffset == day.utcOffset) return ClockName(day.zoneAbbreviation, day.utcOffset);
  return UtcOffsetText(utcOffset);
}

std::string ClockSuffix(const astro::DayPositions& day, bool followsZone, double utcOffset) {
  // On a day without a change a time has only one possible clock and stays bare. The leading space
  // is part of the suffix, so it can be appended directly.
  if (!followsZone || day.clockChanges.empty()) return {};
  return " " + OffsetClockName(day, utcOffset);
}

}  // namespace orbidex::zereruze
