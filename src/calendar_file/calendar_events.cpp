/*
 * Turns a planner's records and holidays into one flat list of calendar events. Each kind of
 * record has its own converter, which writes the summary and builds the uid from lowercase words
 * and a date. Sky events, eclipses and voids are timed in UTC seconds; passages and holidays cover
 * whole days. PlannerCalendarEvents runs the converters in a fixed order, then makes repeated uids
 * distinct and adds the domain. Calendar programs match events by uid, so a change to how one is
 * built makes old events look like new ones.
 */
#include "calendar_file/calendar_events.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "astro/eclipses.h"
#include "astro/natal_file/natal_points.h"
#include "astro/natal_file/zodiac.h"
#include "astro/personal_lines.h"
#include "astro/planet_angles.h"

namespace orbidex::calendar {

namespace {

using astro::CivilDate;

constexpr std::string_view kUidDomain = "@orbidex";

// Makes a uid part: a run of other bytes becomes one hyphen, with none at either end, so "Void of
// course" gives "void-of-course". Bytes of non-ASCII letters count as other bytes, so "Año" gives
// "a-o", and a title without ASCII letters or digits gives an empty part.
std::string Lower(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
      out += c;
    else if (u >= 'A' && u <= 'Z')
      out += static_cast<char>(u - 'A' + 'a');
    else if (!out.empty() && out.back() != '-')
      out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::string Compact(const CivilDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
  return text;
}

// "2027-08-02 10:07", a UTC moment for the description.
std::string IsoMinute(std::int64_t seconds) {
  const CivilDate d = UtcDateOf(seconds);
  // UtcDateOf rounds down, so this lies between 0 and 86399 even before 1970. The division by 60
  // below drops the seconds.
  const std::int64_t within = seconds - static_cast<std::int64_t>(astro::DayNumber(d)) * 86400;
  return astro::DateText(d) + " " + astro::ClockText(static_cast<int>(within / 60));
}

// The word goes into both summaries and uids, so renaming an aspect rule also changes the identity
// of its events.
std::string AspectWord(astro::AspectKind kind) { return Lower(astro::RuleOf(kind).name); }

std::int64_t SecondsOf(const astro::ClockMoment& m) {
  return UtcSeconds(m.moment.date, m.moment.minuteOfDay, m.utcOffset);
}

// "Libra 14°": the sign and the whole degrees within it.
std::string SignAndDegree(double longitude) {
  // The inner remainder can be negative and the outer one brings a sum of 360 back to 0: -10
  // becomes 350, which is sign 12 at 20°. Degrees are cut off, not rounded, so 29.9 shows as 29
  // and a sign never shows 30.
  const double within = std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0);
  const int sign = static_cast<int>(within / 30.0) + 1;
  return std::string(astro::SignName(sign)) + " " +
         std::to_string(static_cast<int>(std::fmod(within, 30.0))) + "\u00B0";
}

CalendarEvent SkyEventOf(const astro::PlannerPositions& positions, const astro::DayPositions& day,
                         const astro::SkyEvent& e) {
  CalendarEvent out;
  // A sky event is a moment, so end equals start. The event's own offset is used, since the clocks
  // may change during the day.
  out.start = out.end = UtcSeconds(day.date, e.minuteOfDay, e.utcOffset);
  const std::string body(astro::BodyOrNodeName(e.body));
  // The uid takes the UTC date, which does not depend on the local offset and may differ from the
  // planner's day.
  const std::string when = Compact(UtcDateOf(out.start));
  switch (e.kind) {
    case astro::EventKind::kPhase:
      out.category = EventCategory::kMoonPhase;
      out.summary = std::string(astro::QuarterName(e.quarter)) + " in " + SignAndDegree(e.longitude);
      out.uid = "phase-" + Lower(astro::QuarterName(e.quarter)) + "-" + when;
      break;
    case astro::EventKind::kIngress:
      out.category = EventCategory::kIngress;
      out.summary = body + " enters " + std::string(astro::SignName(e.sign));
      out.uid = "ingress-" + Lower(body) + "-" + Lower(astro::SignName(e.sign)) + "-" + when;
      break;
    case astro::EventKind::kStation:
      out.category = EventCategory::kStation;
      out.summary = body + (e.retrograde ? " turns retrograde" : " turns direct");
      out.uid = "station-" + Lower(body) + (e.retrograde ? "-retrograde-" : "-direct-") + when;
      break;
    // A transit's uid carries the base name, so two people's transits of the same kind on one day
    // stay apart.
    case astro::EventKind::kTransit:
      out.category = EventCategory::kTransit;
      out.summary = body + " " + AspectWord(e.aspect) + " natal " +
                    std::string(astro::NatalPointName(e.target));
      out.uid = "transit-" + Lower(positions.baseName) + "-" + Lower(body) + "-" +
                AspectWord(e.aspect) + "-" + Lower(astro::NatalPointName(e.target)) + "-" + when;
      break;
    case astro::EventKind::kAspect:
      out.category = EventCategory::kAspect;
      out.summary = body + " " + AspectWord(e.aspect) + " " +
                    std::string(astro::BodyOrNodeName(e.target));
      out.uid = "aspect-" + Lower(body) + "-" + AspectWord(e.aspect) + "-" +
                Lower(astro::BodyOrNodeName(e.target)) + "-" + when;
      break;
  }
  return out;
}

CalendarEvent VoidOf(const astro::VoidOfCourse& v) {
  CalendarEvent out;
  out.category = EventCategory::kVoidOfCourse;
  out.summary = "Moon void of course";
  // Begin and end each bring their own offset, because the clocks may change between them.
  out.start = SecondsOf({v.begins, v.beginsOffset});
  out.end = SecondsOf({v.ends, v.endsOffset});
  // It ends as the Moon enters a sign, which it does at most once a day.
  out.uid = "void-moon-" + Compact(UtcDateOf(out.end));
  return out;
}

CalendarEvent EclipseOf(const astro::Eclipse& e) {
  CalendarEvent out;
  out.category = EventCategory::kEclipse;
  const std::string what = std::string(e.solar ? "solar" : "lunar") + " eclipse";
  out.summary = std::string(astro::EclipseKindName(e.kind)) + " " + what + " in " +
                SignAndDegree(e.longitude);
  char magnitude[32];
  std::snprintf(magnitude, sizeof magnitude, "%.3f", e.magnitude);
  out.description = "Magnitude " + std::string(magnitude) + ". ";
  // Only a solar eclipse seen from the place gets a span; a lunar one stays a moment even when
  // visible.
  if (e.solar && e.visible) {
    // Seen from the place of use: the event spans what is seen there.
    out.start = SecondsOf(e.begins);
    out.end = SecondsOf(e.ends);
    char covered[32];
    std::snprintf(covered, sizeof covered, "%.0f%%", e.obscuration * 100.0);
    out.description += "Seen from the place of use, greatest " + IsoMinute(SecondsOf(e.maximum)) +
                       " UTC with " + covered + " of the Sun covered.";
  } else {
    out.start = out.end = SecondsOf(e.greatest);
    out.description += e.visible ? "The Moon is up at the place of use."
                                 : "Not seen from the place of use.";
  }
  // The date is that of the greatest eclipse in both branches, not of start, so the identity is
  // the same whether or not the eclipse is seen from the place.
  out.uid = (e.solar ? "eclipse-solar-" : "eclipse-lunar-") + Compact(UtcDateOf(SecondsOf(e.greatest)));
  return out;
}

CalendarEvent PassageOf(const astro::PlannerPositions& positions,
                        const astro::TransitPassage& p) {
  CalendarEvent out;
  out.category = EventCategory::kInOrb;
  out.allDay = true;
  const std::string body(astro::BodyName(p.body));
  const std::string point(astro::NatalPointName(p.point));
  out.summary = body + " " + AspectWord(p.aspect) + " natal " + point + " (within orb)";
  const CivilDate first = astro::DateFromDayNumber(0);
  // A planner without days falls back to 1970-01-01, as front and back must not be called on an
  // empty vector.
  const CivilDate periodFirst = positions.days.empty() ? first : positions.days.front().date;
  const CivilDate periodLast = positions.days.empty() ? first : positions.days.back().date;
  // A passage whose beginning or end is not known is cut at the planner's first or last day.
  out.firstDay = p.fromKnown ? p.from : periodFirst;
  const CivilDate last = p.untilKnown ? p.until : periodLast;
  // The end is exclusive: a last day of 2027-03-31 gives 2027-04-01.
  out.dayAfter = astro::AddDays(last, 1);
  std::string exact;
  for (const astro::PlannerMoment& m : p.exact)
    exact += (exact.empty() ? "Exact on " : ", ") + astro::DateText(m.date);
  out.description = exact.empty() ? "Within orb, not exact in these days." : exact + ".";
  // The day it comes within orb is the same in every year's file; a
  // passage already under way when the search began is named by its first
  // exact day instead.
  const CivilDate key = p.fromKnown || p.exact.empty() ? out.firstDay : p.exact.front().date;
  out.uid = "orb-" + Lower(positions.baseName) + "-" + Lower(body) + "-" + AspectWord(p.aspect) +
            "-" + Lower(point) + "-" + Compact(key);
  return out;
}

CalendarEvent HolidayOf(const CalendarHoliday& h) {
  CalendarEvent out;
  out.category = EventCategory::kHoliday;
  out.allDay = true;
  out.summary = h.title;
  out.description = h.detail;
  out.firstDay = h.date;
  out.dayAfter = astro::AddDays(h.date, 1);
  // The title is part of the identity, so a reworded holiday counts as a different event.
  out.uid = "holiday-" + Compact(h.date) + "-" + Lower(h.title);
  return out;
}

}  // namespace

// There is no default case, so a compiler can warn when a new category has no name. The empty text
// is only for values outside the enum.
std::string_view CategoryName(EventCategory category) {
  switch (category) {
    case EventCategory::kMoonPhase: return "Moon phase";
    case EventCategory::kIngress: return "Ingress";
    case EventCategory::kStation: return "Station";
    case EventCategory::kAspect: return "Aspect";
    case EventCategory::kTransit: return "Transit";
    case EventCategory::kEclipse: return "Eclipse";
    case EventCategory::kVoidOfCourse: return "Void of course";
    case EventCategory::kInOrb: return "Within orb";
    case EventCategory::kHoliday: return "Holiday";
  }
  return "";
}

CivilDate UtcDateOf(std::int64_t seconds) {
  // Division truncates toward zero, so a negative remainder takes one more day off: -1 gives day
  // -1, December 31, 1969, while -86400 divides evenly and also gives -1.
  const std::int64_t day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
  return astro::DateFromDayNumber(static_cast<std::int32_t>(day));
}

// The offset is hours east of UTC and is subtracted: 10:07 at +1 is 09:07 UTC. Rounding to whole
// seconds keeps a fraction such as 5.75 hours exact at 20700.
std::int64_t UtcSeconds(const CivilDate& date, int minuteOfDay, double utcOffsetHours) {
  return static_cast<std::int64_t>(astro::DayNumber(date)) * 86400 +
         static_cast<std::int64_t>(minuteOfDay) * 60 -
         static_cast<std::int64_t>(std::llround(utcOffsetHours * 3600.0));
}

std::vector<CalendarEvent> PlannerCalendarEvents(const astro::PlannerPositions& positions,
                                                 const std::vector<CalendarHoliday>& holidays) {
  // The order of these loops decides which of two events with the same uid gets the number below,
  // so keep it stable.
  std::vector<CalendarEvent> events;
  for (const astro::DayPositions& day : positions.days)
    for (const astro::SkyEvent& e : day.events) events.push_back(SkyEventOf(positions, day, e));
  for (const astro::Eclipse& e : positions.eclipses) events.push_back(EclipseOf(e));
  for (const astro::VoidOfCourse& v : positions.voids) events.push_back(VoidOf(v));
  for (const astro::TransitPassage& p : positions.passages)
    events.push_back(PassageOf(positions, p));
  for (const CalendarHoliday& h : holidays) events.push_back(HolidayOf(h));
  // Two events that would share an identity (two lines of one holiday)
  // are told apart by their order, which is the same on every build.
  std::map<std::string, int> seen;
  for (CalendarEvent& e : events) {
    // The first event keeps its uid, the second gets "-2", the third "-3". Counting comes before
    // the domain is added, so the number stands in front of the @.
    const int n = ++seen[e.uid];
    if (n > 1) e.uid += "-" + std::to_string(n);
    e.uid += kUidDomain;
  }
  return events;
}

}  // namespace orbidex::calendar
