// Reading and writing the places and UTC offsets a person types: latitudes
// and longitudes in decimal degrees or degrees, minutes and seconds with a
// compass letter, UTC offsets in hours or hours and minutes.
#pragma once

#include <string>
#include <string_view>

namespace orbidex::astro {

// "40.7128", "-33.87", "40N43", "40N43'12", "40 43 12 N", "33°52'S" (° as
// CP437 byte 248 or plain). South and west are negative. False for anything
// else, for minutes or seconds of 60 or more, and beyond 90 (latitude) or
// 180 (longitude) degrees.
bool ParseLatitude(std::string_view text, double& degrees);
bool ParseLongitude(std::string_view text, double& degrees);

// 40.7128 -> "40N42'46\"", -74.006 -> "74W00'22\"": to the second.
std::string FormatLatitude(double degrees);
std::string FormatLongitude(double degrees);

// "-5", "+5.5", "5:30", "-03:30", "UTC+5:45" -> hours east of UTC. False for
// other texts and beyond 14 hours either way.
bool ParseUtcOffset(std::string_view text, double& hours);
// To the minute: -5 -> "-05:00", 5.5 -> "+05:30", 0 -> "+00:00".
std::string FormatUtcOffset(double hours);
// True when the offset is a whole number of minutes.
bool IsWholeMinutes(double hours);
// The offset rounded to the minute, as the same double ParseUtcOffset gives
// for its FormatUtcOffset text.
double RoundToMinute(double hours);

}  // namespace orbidex::astro
