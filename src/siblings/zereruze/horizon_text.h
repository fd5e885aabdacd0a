// The rising and setting of the Sun and the Moon as the day pages write
// them, and the eclipses as every page that lists them does.
#pragma once

#include <string>
#include <vector>

#include "astro/positions_file.h"

namespace orbidex::zereruze {

// "☉ rises 07:58, sets 16:04", "☽ rises 22:10, no setting",
// "☉ polar night: does not rise", "☉ polar day: does not set"; each time
// followed by its clock's name on a day the clocks change (named).
std::string RiseSetText(int body, const astro::RiseSet& r, const astro::DayPositions& day,
                        bool named);

// "● Annular solar eclipse in 17♒37", "○ Penumbral lunar eclipse in 2♍05".
std::string EclipseText(const astro::Eclipse& e);
// "●tot", "●ann", "○pen": the new Moon's or the full Moon's glyph and the
// kind, for the week pages and the year's sky.
std::string EclipseCode(const astro::Eclipse& e);
// How it looks from the place of use: "magnitude 0.964, seen here 11:33 to
// 14:16, greatest 12:56, 95% of the Sun covered", "magnitude 0.546, not
// seen here: the Moon is down"; wrapped to width.
std::vector<std::string> EclipseDetail(const astro::Eclipse& e, const astro::DayPositions* day,
                                       bool named, int width);

}  // namespace orbidex::zereruze
