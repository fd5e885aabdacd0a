/*
 * Turns a day's risings and settings, or one eclipse, into a comma-joined line and reads such a
 * line back strictly. Writers and readers share the name tables and the field order, so a change
 * on one side has to be made on the other. Each reader checks the number of fields before it
 * indexes one, then hands its helpers the position where their part begins. A reader that returns
 * false may have filled part of its output already.
 */
#include "astro/sky_lines.h"

#include <array>
#include <cmath>

#include "astro/eclipses.h"
#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"

namespace orbidex::astro {

namespace {

constexpr std::string_view kNone = "-";
// Indexed by the value of Horizon in both directions, so the order has to follow the enum.
constexpr std::array<std::string_view, 3> kHorizonNames = {"RS", "UP", "DOWN"};
// Fields 0 to 2 name the eclipse, 3 to 5 hold its greatest moment, 6 to 8 magnitude, longitude and
// visibility, 9 to 17 three local moments and 18 the obscuration.
constexpr std::size_t kEclipseFields = 19;

// "06:12+11:00": a time of the day with its clock's offset, or "-".
std::string TimeOrNone(bool known, const ClockMoment& m) {
  if (!known) return std::string(kNone);
  return ClockText(m.moment.minuteOfDay) + FormatUtcOffset(m.utcOffset);
}

// The text carries no date, so the line's own day is put in. "-" succeeds with known false and
// leaves m as it was.
bool ReadTimeOrNone(std::string_view text, const CivilDate& date, bool& known, ClockMoment& m) {
  known = text != kNone;
  if (!known) return true;
  m.moment.date = date;
  // Five characters of clock and six of offset; the length is tested first because substr(5)
  // throws on a shorter text.
  return text.size() == 11 && ReadClock(text.substr(0, 5), m.moment.minuteOfDay) &&
         ReadClockOffset(text.substr(5), m.utcOffset);
}

bool ReadBody(const Fields& f, std::size_t at, const CivilDate& date, RiseSet& r) {
  bool found = false;
  for (std::size_t k = 0; k < kHorizonNames.size(); ++k)
    if (f[at] == kHorizonNames[k]) {
      r.horizon = static_cast<Horizon>(k);
      found = true;
    }
  if (!found || !ReadTimeOrNone(f[at + 1], date, r.rises, r.rise) ||
      !ReadTimeOrNone(f[at + 2], date, r.sets, r.set))
    return false;
  // A body that stays up or down all day neither rises nor sets.
  return r.horizon == Horizon::kRisesOrSets || (!r.rises && !r.sets);
}

std::string MomentFields(const ClockMoment& m) {
  return DateText(m.moment.date) + "," + ClockText(m.moment.minuteOfDay) + "," +
         FormatUtcOffset(m.utcOffset);
}

bool ReadMomentFields(const Fields& f, std::size_t at, ClockMoment& m) {
  return ReadDate(f[at], m.moment.date) && ReadClock(f[at + 1], m.moment.minuteOfDay) &&
         ReadClockOffset(f[at + 2], m.utcOffset);
}

// Accepts 0 up to but not including 10, wide enough for magnitudes above 1; the obscuration gets
// its tighter limit of 1 from the caller.
bool Fraction(std::string_view text, double& value) {
  return ParseNumber(text, value) && value >= 0 && value < 10;
}

}  // namespace

std::string RiseSetLine(const DayPositions& day) {
  std::string line = "R," + DateText(day.date);
  for (const RiseSet* r : {&day.sun, &day.moon})
    line += "," + std::string(kHorizonNames[static_cast<std::size_t>(r->horizon)]) + "," +
            TimeOrNone(r->rises, r->rise) + "," + TimeOrNone(r->sets, r->set);
  return line;
}

bool ReadRiseSetLine(const Fields& f, DayPositions& day) {
  // The date is compared with the one already in day, not read into it, so the caller sets
  // day.date first.
  return f.size() == 8 && f[0] == "R" && f[1] == DateText(day.date) &&
         ReadBody(f, 2, day.date, day.sun) && ReadBody(f, 5, day.date, day.moon);
}

std::string EclipseLine(const Eclipse& e) {
  std::string line = std::string("X,") + (e.solar ? "SOLAR" : "LUNAR") + "," +
                     std::string(EclipseKindName(e.kind)) + "," + MomentFields(e.greatest) + "," +
                     FormatFixed(e.magnitude, 6) + "," + FormatFixed(e.longitude, 6) + "," +
                     (e.visible ? "VISIBLE" : "UNSEEN");
  // Other eclipses still write nine dashes and a zero obscuration, which keeps the line at 19
  // fields.
  const bool local = e.solar && e.visible;
  for (const ClockMoment* m : {&e.begins, &e.maximum, &e.ends})
    line += "," + (local ? MomentFields(*m) : std::string("-,-,-"));
  return line + "," + FormatFixed(local ? e.obscuration : 0.0, 6);
}

bool ReadEclipseLine(const Fields& f, Eclipse& e) {
  if (f.size() != kEclipseFields || f[0] != "X" || (f[1] != "SOLAR" && f[1] != "LUNAR") ||
      (f[8] != "VISIBLE" && f[8] != "UNSEEN"))
    return false;
  // Clears what an earlier use left behind, since a lunar or unseen eclipse never fills its local
  // moments.
  e = Eclipse{};
  e.solar = f[1] == "SOLAR";
  e.visible = f[8] == "VISIBLE";
  if (!EclipseKindFromName(f[2], e.kind) || !ReadMomentFields(f, 3, e.greatest) ||
      !Fraction(f[6], e.magnitude) || !ParseNumber(f[7], e.longitude) || e.longitude < 0 ||
      e.longitude >= 360 || !Fraction(f[18], e.obscuration) || e.obscuration > 1)
    return false;
  // Annular and hybrid eclipses are the Sun's, penumbral ones the Moon's.
  if (e.solar && e.kind == EclipseKind::kPenumbral) return false;
  if (!e.solar && (e.kind == EclipseKind::kAnnular || e.kind == EclipseKind::kHybrid)) return false;
  if (e.solar && e.visible)
    return ReadMomentFields(f, 9, e.begins) && ReadMomentFields(f, 12, e.maximum) &&
           ReadMomentFields(f, 15, e.ends);
  for (std::size_t k = 9; k < 18; ++k)
    if (f[k] != kNone) return false;
  return true;
}

}  // namespace orbidex::astro
