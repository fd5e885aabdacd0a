// How the pages name the clock of the place of use: a zone's local time,
// with its changes written like holidays on their days, or a fixed offset.
#pragma once

#include <string>

#include "astro/positions_file.h"

namespace orbidex::zereruze {

// The two lines a clock change shows on its day:
// "Summer time ends, now AEST" / "Clocks go back 1 hour at 03:00".
struct ClockChangeLines {
  std::string line1;
  std::string line2;
};
ClockChangeLines ClockChangeText(const astro::ClockChange& change);

// "AEDT" for an abbreviation of letters, else the offset: "UTC-04:30".
std::string ClockName(std::string_view abbreviation, double utcOffset);

// The name of the clock an event time of a day is on: the day's own, or on
// the day of a change the one before or after it.
std::string EventClockName(const astro::DayPositions& day, const astro::SkyEvent& event);
// The same for any time of the day by the UTC offset it was read at.
std::string OffsetClockName(const astro::DayPositions& day, double utcOffset);
// " AEST" after a time on a day the clocks change (zone clocks only), else
// nothing: every time on such a day names its clock.
std::string ClockSuffix(const astro::DayPositions& day, bool followsZone, double utcOffset);

}  // namespace orbidex::zereruze
