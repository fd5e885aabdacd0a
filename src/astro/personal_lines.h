// The positions file's lines for the person (docs/positions-file.md): the
// natal points, the fields of TRANSIT and ASPECT events, the void-of-course
// spans and the passages within orb. Readers take the fields of one line
// and any bytes in them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astro/positions_file.h"

namespace orbidex::astro {

using Fields = std::vector<std::string_view>;

// "2027-07-14"; "04:44".
std::string DateText(const CivilDate& date);
std::string ClockText(int minuteOfDay);
bool ReadDate(std::string_view text, CivilDate& date);
bool ReadClock(std::string_view text, int& minuteOfDay);
// "+11:00", "-04:30": a clock's offset, up to a day either way (zones have
// been further than 14 hours from UTC in the past).
bool ReadClockOffset(std::string_view text, double& hours);

// N,<Sun>,...,<Pluto>,<Ascendant>,<Midheaven>
std::string NatalPointsLine(const NatalPoints& points);
bool ReadNatalPointsLine(const Fields& fields, NatalPoints& points);

// The kind and what follows the date and time of an event line:
// TRANSIT,Saturn,Square,Sun or ASPECT,Moon,Trine,Jupiter.
std::string AspectEventFields(const SkyEvent& event);
bool ReadAspectEvent(const Fields& fields, SkyEvent& event);

// V,<begins date>,<time>,<offset>,<ends date>,<time>,<offset>
std::string VoidLine(const VoidOfCourse& span);
bool ReadVoidLine(const Fields& fields, VoidOfCourse& span);

// P,<body>,<aspect>,<point>,<from>,<until>,<count>, then count dates and
// times of the exact hits; "-" for an end that is not known.
std::string PassageLine(const TransitPassage& passage);
bool ReadPassageLine(const Fields& fields, TransitPassage& passage);

}  // namespace orbidex::astro
