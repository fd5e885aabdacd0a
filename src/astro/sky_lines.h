// The positions file's lines for the sky beside the day's events
// (docs/positions-file.md): the rising and setting of the Sun and the Moon
// (R) and the eclipses (X). Readers take the fields of one line and any
// bytes in them.
#pragma once

#include <string>

#include "astro/personal_lines.h"

namespace orbidex::astro {

// R,<date>,<Sun's horizon>,<sunrise>,<sunset>,<Moon's horizon>,<moonrise>,<moonset>
std::string RiseSetLine(const DayPositions& day);
bool ReadRiseSetLine(const Fields& fields, DayPositions& day);

// X,SOLAR|LUNAR,<kind>,<greatest: date,time,offset>,<magnitude>,<longitude>,
// VISIBLE|UNSEEN,<begins>,<maximum>,<ends> (each date,time,offset or
// -,-,-),<obscuration>
std::string EclipseLine(const Eclipse& eclipse);
bool ReadEclipseLine(const Fields& fields, Eclipse& eclipse);

}  // namespace orbidex::astro
