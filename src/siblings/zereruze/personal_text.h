// The person's events as the planner pages write them: transits to the
// birth chart ("n" before a natal point), aspects among the moving bodies
// with the aspect glyphs of the planner softfonts, and the Moon void of
// course.
#pragma once

#include <string>

#include "astro/positions_file.h"

namespace orbidex::zereruze {

// The aspect's glyph in the planner softfonts.
std::string AspectGlyphText(astro::AspectKind kind);
// "conjunct", "sextile", "square", "trine", "opposite".
std::string_view AspectVerb(astro::AspectKind kind);

// A natal point: "n" and the body's glyph, "nAC", "nMC", "n☊".
std::string NatalPointCode(int point);
// "natal Sun", "natal AC", "natal MC", "natal node".
std::string NatalPointWords(int point);

// Transits and aspects (the kinds kTransit and kAspect): "♄□n☉" and "☽△♃";
// "Saturn square natal Sun" and "Moon trine Jupiter"; both spelled out,
// "♄ □ n☉  Saturn square natal Sun" and "☽ △ ♃  Moon trine Jupiter".
std::string AspectEventCode(const astro::SkyEvent& event);
std::string AspectEventWords(const astro::SkyEvent& event);
std::string AspectEventText(const astro::SkyEvent& event);
// The same for a passage within orb: "♄ □ n☉  Saturn square natal Sun".
std::string PassageText(const astro::TransitPassage& passage);

// A void-of-course span as it touches one day, for the day pages: its time
// column and text ("22:15", "☽ void of course until Thu 03:40"), and the
// instant it is listed at among the day's events (minutes of UT from the
// start of the date). On a day the clocks change (day given, zone clocks)
// each of its times names its clock: "02:33 AEST".
struct VoidRow {
  double instant = 0;
  std::string time;
  std::string text;
};
VoidRow VoidDayRow(const astro::VoidOfCourse& span, const astro::CivilDate& date,
                   const astro::DayPositions* day = nullptr, bool followsZone = false);
// The few characters of the week pages: "v/c 22:15-", "v/c -03:40",
// "v/c 14:02-17:30", "v/c all day".
std::string VoidMark(const astro::VoidOfCourse& span, const astro::CivilDate& date);
// Whether the span touches the day.
bool VoidTouches(const astro::VoidOfCourse& span, const astro::CivilDate& date);

}  // namespace orbidex::zereruze
