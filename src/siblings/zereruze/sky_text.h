// Positions and sky events as the planner pages write them, with the body
// and sign glyphs of the planner softfonts.
#pragma once

#include <string>

#include "astro/positions_file.h"

namespace orbidex::zereruze {

// One glyph: body 0 (Sun) .. 9 (Pluto), sign 1 (Aries) .. 12 (Pisces); "?"
// outside those.
std::string BodyGlyphText(int body);
std::string SignGlyphText(int sign);
// The quarter's own glyph (kNewMoon .. kLastQuarter): ● ◐ ○ ◑; the node's ☊,
// which BodyGlyphText also gives for astro::kTrueNode.
std::string PhaseGlyphText(int quarter);
std::string NodeGlyphText();

// "21♋34R": degrees, sign glyph, minutes and R when retrograde (a blank
// otherwise); always 6 characters.
std::string FullPosition(double longitude, bool retrograde);
// "♋21R": sign glyph and degrees, R or a blank; 4 characters.
std::string CompactPosition(double longitude, bool retrograde);

// "NM", "1Q", "FM", "3Q".
std::string QuarterCode(int quarter);
// How much of the Moon's disc is lit, 0 to 100, for its elongation.
int LitPercent(double elongation);

// "☽ enters ♌ Leo", "● New Moon in 16♒23", "♆ Neptune turns retrograde",
// "♄ □ n☉  Saturn square natal Sun", "☽ △ ♃  Moon trine Jupiter".
std::string EventText(const astro::SkyEvent& event);
// "☽>♌", "●♒16", "♆ SR", "☿ SD", "♄□n☉", "☽△♃".
std::string EventCode(const astro::SkyEvent& event);
// True for the sky's own events: sign changes, quarters and stations (not
// the transits to the birth chart or the aspects among the bodies).
bool IsSkyEvent(const astro::SkyEvent& event);
// True for the sky events that matter beyond their day: all but the Moon's
// sign changes.
bool IsMajorEvent(const astro::SkyEvent& event);

}  // namespace orbidex::zereruze
