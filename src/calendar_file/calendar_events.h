// A planner's events as a calendar program shows them: the sky's events,
// the person's transits, the Moon's void of course and the slow passages
// within orb, and the holidays of the pages, each with a stable identity.
// Built from the positions file's records; serialised by ical_writer.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/natal_file/calendar.h"
#include "astro/positions_file.h"

namespace orbidex::calendar {

// What a person may colour or hide in a calendar program, one per kind.
enum class EventCategory {
  kMoonPhase,
  kIngress,
  kStation,
  kEclipse,
  kAspect,
  kTransit,
  kVoidOfCourse,
  kInOrb,
  kHoliday,
};
std::string_view CategoryName(EventCategory category);

struct CalendarEvent {
  // The same event has the same identity in every file it appears in: a
  // rebuilt planner or the next year's (see docs/calendar-file.md).
  std::string uid;
  std::string summary;  // UTF-8, in words: "Saturn square natal Sun"
  std::string description;
  EventCategory category = EventCategory::kMoonPhase;
  bool allDay = false;
  // Timed events: seconds since 1970 UTC; a moment has end == start.
  std::int64_t start = 0;
  std::int64_t end = 0;
  // All-day events: the first day and the day after the last.
  astro::CivilDate firstDay;
  astro::CivilDate dayAfter;
};

struct CalendarHoliday {
  astro::CivilDate date;
  std::string title;   // UTF-8
  std::string detail;  // the holiday file's second line, if any
};

// The person's key in the identities of the person's own events (their base
// name); the sky's events are the same for everyone and carry none.
std::vector<CalendarEvent> PlannerCalendarEvents(const astro::PlannerPositions& positions,
                                                 const std::vector<CalendarHoliday>& holidays);

// The UTC date of seconds since 1970 UTC.
astro::CivilDate UtcDateOf(std::int64_t seconds);

// Seconds since 1970 UTC of a clock time with its offset.
std::int64_t UtcSeconds(const astro::CivilDate& date, int minuteOfDay, double utcOffsetHours);

}  // namespace orbidex::calendar
