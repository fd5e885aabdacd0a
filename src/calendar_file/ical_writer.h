// A planner's calendar events as an iCalendar file (RFC 5545), built and
// serialised by libical: the events of calendar_events.h and, when the
// planner follows a zone, that zone's clock over the period as a VTIMEZONE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/positions_file.h"
#include "calendar_file/calendar_events.h"

namespace orbidex::calendar {

// "SMITH" -> "SMITH.ICS".
std::string CalendarFileName(std::string_view baseName);

// One clock of the zone over the period: in force from `from` (seconds
// since 1970 UTC; the first has no start) at `utcOffset` seconds east.
struct ClockSpan {
  std::int64_t from = 0;
  int offsetBefore = 0;  // the clock it replaces, seconds east of UTC
  int utcOffset = 0;
  std::string abbreviation;
};

// The clocks of the period's days in order, from the positions' days and
// their changes; empty when the times do not follow a zone.
std::vector<ClockSpan> ClocksOfPeriod(const astro::PlannerPositions& positions);

// The DTSTAMP of a file written now: SOURCE_DATE_EPOCH's seconds when it
// is set, so that a build can be made again byte for byte, else the time.
std::int64_t CalendarStamp();

// The file's bytes (CR LF lines, folded as the format wants). `stamp` is
// the DTSTAMP of every event, seconds since 1970 UTC. Times are on the
// zone's clock with its TZID; where the clock shows a time twice, and for
// a planner without a zone, they are written in UTC.
std::string WriteCalendarFile(const astro::PlannerPositions& positions,
                              const std::vector<CalendarEvent>& events, std::int64_t stamp);

}  // namespace orbidex::calendar
