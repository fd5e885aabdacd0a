/*
 * Converts a planner's personal data to comma-separated text and back: natal points, aspect
 * events, void spans and passages. Each writer has a reader that must agree with it on field order
 * and count, and both rest on shared helpers for names, dates and clock times. The line readers
 * work on fields already split and return false at the first thing that does not fit. By then they
 * may have filled part of their output, so it counts only on true.
 */
#include "astro/personal_lines.h"

#include <array>
#include <cmath>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "platform/text.h"

namespace orbidex::astro {

namespace {

// The order must match the values of AspectKind, which are used as indexes here in both
// directions.
constexpr std::array<std::string_view, 5> kAspectNames = {"Conjunction", "Sextile", "Square",
                                                          "Trine", "Opposition"};
// Written in a passage's line in place of a date when that end is not known.
constexpr std::string_view kUnknown = "-";
// Passages reach a few years beyond the period; dates further off are not
// the program's.
constexpr int kYearReach = 10;
// The most exact moments ReadPassageLine accepts for one passage.
constexpr int kMostHits = 15;

std::string_view AspectName(AspectKind kind) {
  return kAspectNames[static_cast<std::size_t>(kind)];
}

bool ReadAspect(std::string_view text, AspectKind& kind) {
  for (std::size_t k = 0; k < kAspectNames.size(); ++k)
    if (kAspectNames[k] == text) {
      kind = static_cast<AspectKind>(k);
      return true;
    }
  return false;
}

std::string Join(std::initializer_list<std::string_view> fields) {
  std::string out;
  for (std::string_view field : fields) {
    // The comma depends on the text so far, so the first field must not be empty; the callers here
    // start with a fixed word or letter.
    if (!out.empty()) out += ',';
    out += field;
  }
  return out;
}

bool ReadMoment(std::string_view date, std::string_view clock, PlannerMoment& moment) {
  return ReadDate(date, moment.date) && ReadClock(clock, moment.minuteOfDay);
}

bool ReadEnd(std::string_view text, bool& known, CivilDate& date) {
  // For "-", known becomes false and date is left untouched.
  known = text != kUnknown;
  return !known || ReadDate(text, date);
}

}  // namespace

std::string DateText(const CivilDate& date) {
  return FormatPadded(date.year, 4) + "-" + FormatPadded(date.month, 2) + "-" +
         FormatPadded(date.day, 2);
}

bool ReadClockOffset(std::string_view text, double& hours) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
  int h = 0;
  int m = 0;
  // ParseInteger would take "-5" or "+5" as a number, so a sign inside either pair is refused
  // here.
  if (!ParseInteger(text.substr(1, 2), h) || !ParseInteger(text.substr(4, 2), m) || h > 25 ||
      m > 59 || text[1] == '-' || text[4] == '-' || text[1] == '+' || text[4] == '+')
    return false;
  const double value = h + m / 60.0;
  // The sign covers hours and minutes together: "-03:30" gives -3.5. Zero stays plain, so "-00:00"
  // does not become a negative zero.
  hours = text[0] == '-' && value != 0 ? -value : value;
  return true;
}

// The inverse of ReadClock for 0 to 1439: 622 is 10 hours and 22 minutes, giving "10:22".
std::string ClockText(int minuteOfDay) {
  return FormatPadded(minuteOfDay / 60, 2) + ":" + FormatPadded(minuteOfDay % 60, 2);
}

bool ReadDate(std::string_view text, CivilDate& date) {
  // The digit tests are needed because ParseInteger allows blanks and signs, which would let
  // "2026- 1-05" through.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !AllDigits(text.substr(0, 4)) ||
      !AllDigits(text.substr(5, 2)) || !AllDigits(text.substr(8, 2)))
    return false;
  int year = 0, month = 0, day = 0;
  if (!ParseInteger(text.substr(0, 4), year) || !ParseInteger(text.substr(5, 2), month) ||
      !ParseInteger(text.substr(8, 2), day))
    return false;
  if (year < kFirstYear - kYearReach || year > kLastYear + kYearReach ||
      !IsValidDate(year, month, day))
    return false;
  // Assigned last, so a refused text leaves date as it was.
  date = {year, month, day};
  return true;
}

bool ReadClock(std::string_view text, int& minuteOfDay) {
  int hour = 0, minute = 0;
  if (text.size() != 5 || text[2] != ':' || !AllDigits(text.substr(0, 2)) ||
      !AllDigits(text.substr(3)) || !ParseInteger(text.substr(0, 2), hour) ||
      !ParseInteger(text.substr(3), minute) || hour > 23 || minute > 59)
    return false;
  minuteOfDay = hour * 60 + minute;
  return true;
}

std::string NatalPointsLine(const NatalPoints& points) {
  std::string line = "N";
  for (double p : points) line += "," + FormatFixed(p, 6);
  return line;
}

bool ReadNatalPointsLine(const Fields& fields, NatalPoints& points) {
  // The letter and one field for each of the 13 points make 14 fields; each longitude must then
  // lie in [0, 360).
  if (fields.size() != 1 + points.size() || fields[0] != "N") return false;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!ParseNumber(fields[i + 1], points[i]) || points[i] < 0 || points[i] >= 360) return false;
  return true;
}

std::string AspectEventFields(const SkyEvent& event) {
  const bool transit = event.kind == EventKind::kTransit;
  // A transit's target is numbered as a natal point and an aspect's as a body, so the kind decides
  // which names apply.
  return Join({transit ? "TRANSIT" : "ASPECT", BodyName(event.body), AspectName(event.aspect),
               transit ? NatalPointName(event.target) : BodyName(event.target)});
}

bool ReadAspectEvent(const Fields& f, SkyEvent& event) {
  // E,<date>,<time>,<kind>,<body>,<aspect>,<target> (the clock's offset that
  // ends the line is the caller's)
  if (f.size() != 7 || (f[3] != "TRANSIT" && f[3] != "ASPECT")) return false;
  const bool transit = f[3] == "TRANSIT";
  event.kind = transit ? EventKind::kTransit : EventKind::kAspect;
  event.body = BodyFromName(f[4]);
  event.target = transit ? NatalPointFromName(f[6]) : BodyFromName(f[6]);
  if (event.body < 0 || event.target < 0 || !ReadAspect(f[5], event.aspect)) return false;
  // An aspect between two moving bodies reads the same either way round, so only the lower number
  // first is accepted: Sun to Moon passes, Moon to Sun does not. A transit has no such order, as a
  // body may aspect its own natal place.
  return transit || event.body < event.target;
}

std::string VoidLine(const VoidOfCourse& span) {
  // Each end carries its own offset, since the clocks may change during the span.
  return Join({"V", DateText(span.begins.date), ClockText(span.begins.minuteOfDay),
               FormatUtcOffset(span.beginsOffset), DateText(span.ends.date),
               ClockText(span.ends.minuteOfDay), FormatUtcOffset(span.endsOffset)});
}

// A span from 02:50 at +02:00 to 02:10 at +01:00 runs from 00:50 to 01:10 UT and is accepted.
// Equal instants pass too.
bool ReadVoidLine(const Fields& f, VoidOfCourse& span) {
  // In the hour the clocks go back a span may end at a clock time before
  // its beginning's, so the order is that of the instants.
  return f.size() == 7 && f[0] == "V" && ReadMoment(f[1], f[2], span.begins) &&
         ReadClockOffset(f[3], span.beginsOffset) && ReadMoment(f[4], f[5], span.ends) &&
         ReadClockOffset(f[6], span.endsOffset) &&
         static_cast<double>(MinuteCount(span.begins)) - span.beginsOffset * 60.0 <=
             static_cast<double>(MinuteCount(span.ends)) - span.endsOffset * 60.0;
}

std::string PassageLine(const TransitPassage& p) {
  const std::string from = p.fromKnown ? DateText(p.from) : std::string(kUnknown);
  const std::string until = p.untilKnown ? DateText(p.until) : std::string(kUnknown);
  // The count goes before the moments so that the reader can tell how many fields must follow.
  std::string line = Join({"P", BodyName(p.body), AspectName(p.aspect), NatalPointName(p.point),
                           from, until, std::to_string(p.exact.size())});
  for (const PlannerMoment& m : p.exact)
    line += "," + DateText(m.date) + "," + ClockText(m.minuteOfDay);
  return line;
}

bool ReadPassageLine(const Fields& f, TransitPassage& p) {
  int count = 0;
  // Seven fixed fields and two for each moment: three moments make 13 fields, and the least, one
  // moment, makes nine. The count is held to its range before it is converted to size_t, so a
  // negative one never gets there.
  if (f.size() < 9 || f[0] != "P" || !ParseInteger(f[6], count) || count < 1 || count > kMostHits ||
      f.size() != 7 + 2 * static_cast<std::size_t>(count))
    return false;
  p.body = BodyFromName(f[1]);
  p.point = NatalPointFromName(f[3]);
  if (p.body < 0 || p.point < 0 || !ReadAspect(f[2], p.aspect) ||
      !ReadEnd(f[4], p.fromKnown, p.from) || !ReadEnd(f[5], p.untilKnown, p.until))
    return false;
  p.exact.resize(static_cast<std::size_t>(count));
  // Moment i has its date in field 7 + 2i and its time in the next, so the second is read from
  // fields 9 and 10.
  for (std::size_t i = 0; i < p.exact.size(); ++i)
    if (!ReadMoment(f[7 + 2 * i], f[8 + 2 * i], p.exact[i])) return false;
  // The ends can be compared only when both are known; a passage that starts and ends on one day
  // is accepted.
  return !p.fromKnown || !p.untilKnown || DayNumber(p.from) <= DayNumber(p.until);
}

}  // namespace orbidex::astro
