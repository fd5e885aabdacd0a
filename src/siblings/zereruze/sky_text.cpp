/*
 * Turns positions and sky events into the short texts of the planner pages. Each glyph is a single
 * character of the planner softfonts, so the lengths of these strings are also their printed
 * widths, and the pages line up their columns by them. The event texts are put together from the
 * glyph and position functions, while transits and aspects are handed on to the personal texts.
 * Numbers out of range and positions that are not finite give placeholders.
 */
#include "siblings/zereruze/sky_text.h"

#include <cmath>

#include "print_layout/glyph_codes.h"
#include "siblings/zereruze/page.h"
#include "siblings/zereruze/personal_text.h"

namespace orbidex::zereruze {

// The node is tested first, so it gets its glyph whatever the range test would make of its number.
std::string BodyGlyphText(int body) {
  if (body == astro::kTrueNode) return NodeGlyphText();
  if (body < 0 || body >= astro::kBodyCount) return "?";
  return std::string(1, BodyGlyph(body));
}

std::string SignGlyphText(int sign) {
  if (sign < 1 || sign > kSignGlyphs) return "?";
  return std::string(1, SignGlyph(sign));
}

std::string PhaseGlyphText(int quarter) {
  if (quarter < 0 || quarter >= kPhaseGlyphs) return "?";
  return std::string(1, PhaseGlyph(quarter));
}

std::string NodeGlyphText() { return std::string(1, static_cast<char>(kNodeGlyph)); }

// Longitude 111.57 lies 21.57 degrees into sign 4, so it gives 21, the glyph of Cancer, 34 and a
// blank. A missing position gives a filler of the same 6 characters to keep the columns straight.
std::string FullPosition(double longitude, bool retrograde) {
  if (!std::isfinite(longitude)) return "  --  ";
  int degrees = 0;
  int minutes = 0;
  astro::DegreesInSign(longitude, degrees, minutes);
  return Digits(degrees, 2) + SignGlyphText(astro::SignOfLongitude(longitude)) +
         Digits(minutes, 2) + (retrograde ? "R" : " ");
}

std::string CompactPosition(double longitude, bool retrograde) {
  if (!std::isfinite(longitude)) return " -- ";
  int degrees = 0;
  int minutes = 0;
  astro::DegreesInSign(longitude, degrees, minutes);
  return SignGlyphText(astro::SignOfLongitude(longitude)) + Digits(degrees, 2) +
         (retrograde ? "R" : " ");
}

std::string QuarterCode(int quarter) {
  switch (quarter) {
    case astro::kNewMoon: return "NM";
    case astro::kFirstQuarter: return "1Q";
    case astro::kFullMoon: return "FM";
    case astro::kLastQuarter: return "3Q";
    default: return "??";
  }
}

int LitPercent(double elongation) {
  if (!std::isfinite(elongation)) return 0;
  constexpr double kPi = 3.14159265358979323846;
  // The lit share is (1 - cos e) / 2: elongation 0 gives 0, 60 gives 25, 90 gives 50 and 180 gives
  // 100.
  const double lit = (1.0 - std::cos(elongation * kPi / 180.0)) / 2.0;
  return static_cast<int>(std::lround(lit * 100.0));
}

std::string EventText(const astro::SkyEvent& event) {
  switch (event.kind) {
    case astro::EventKind::kIngress:
      return BodyGlyphText(event.body) + " enters " + SignGlyphText(event.sign) + " " +
             std::string(astro::SignName(event.sign));
    case astro::EventKind::kPhase:
      // The cut to 5 characters drops the blank that FullPosition leaves in the place of the R.
      return PhaseGlyphText(event.quarter) + " " + std::string(astro::QuarterName(event.quarter)) +
             " in " + FullPosition(event.longitude, false).substr(0, 5);
    case astro::EventKind::kStation:
      return BodyGlyphText(event.body) + " " + std::string(astro::BodyOrNodeName(event.body)) +
             " turns " + (event.retrograde ? "retrograde" : "direct");
    case astro::EventKind::kTransit:
    case astro::EventKind::kAspect: return AspectEventText(event);
  }
  return {};
}

std::string EventCode(const astro::SkyEvent& event) {
  switch (event.kind) {
    case astro::EventKind::kIngress:
      return BodyGlyphText(event.body) + ">" + SignGlyphText(event.sign);
    case astro::EventKind::kPhase:
      // The quarter's glyph, the sign and two degree digits make 4 characters; the cut drops the
      // blank for the R.
      return PhaseGlyphText(event.quarter) + CompactPosition(event.longitude, false).substr(0, 3);
    case astro::EventKind::kStation:
      return BodyGlyphText(event.body) + (event.retrograde ? " SR" : " SD");
    case astro::EventKind::kTransit:
    case astro::EventKind::kAspect: return AspectEventCode(event);
  }
  return {};
}

bool IsSkyEvent(const astro::SkyEvent& event) {
  return event.kind == astro::EventKind::kIngress || event.kind == astro::EventKind::kPhase ||
         event.kind == astro::EventKind::kStation;
}

// The Moon changes sign about every two and a third days, some 160 times a year, which would crowd
// out the rest of a year's list.
bool IsMajorEvent(const astro::SkyEvent& event) {
  return IsSkyEvent(event) &&
         !(event.kind == astro::EventKind::kIngress && event.body == astro::kMoon);
}

}  // namespace orbidex::zereruze
