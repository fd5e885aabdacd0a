#include "siblings/zereruze/sky_text.h"

#include <cmath>

#include "print_layout/glyph_codes.h"
#include "siblings/zereruze/page.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/planner_calendar.h"

namespace orbidex::zereruze {

namespace {

bool StationOn(const astro::DayPositions& day, int body, bool retrograde) {
  for (const astro::SkyEvent& e : day.events)
    if (e.kind == astro::EventKind::kStation && e.body == body && e.retrograde == retrograde)
      return true;
  return false;
}

}  // namespace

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
  const double lit = (1.0 - std::cos(elongation * kPi / 180.0)) / 2.0;
  return static_cast<int>(std::lround(lit * 100.0));
}

std::string EventText(const astro::SkyEvent& event) {
  switch (event.kind) {
    case astro::EventKind::kIngress:
      return BodyGlyphText(event.body) + " enters " + SignGlyphText(event.sign) + " " +
             std::string(astro::SignName(event.sign));
    case astro::EventKind::kPhase:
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

bool IsMajorEvent(const astro::SkyEvent& event) {
  return IsSkyEvent(event) &&
         !(event.kind == astro::EventKind::kIngress && event.body == astro::kMoon);
}

std::vector<std::string> RetrogradeSpans(const std::vector<astro::DayPositions>& days, int body,
                                         std::string_view whole) {
  std::vector<std::string> spans;
  const auto count = static_cast<int>(days.size());
  const auto at = [&](int k) -> const astro::DayPositions* {
    return k >= 0 && k < count ? &days[static_cast<std::size_t>(k)] : nullptr;
  };
  int start = -1;
  for (int k = 0; k <= count; ++k) {
    const bool retro =
        k < count &&
        days[static_cast<std::size_t>(k)].bodies[static_cast<std::size_t>(body)].retrograde;
    if (retro && start < 0) start = k;
    if (retro || start < 0) continue;
    const int last = k - 1;
    int from = start;
    int to = last;
    const auto stationAmong = [&](int a, int b, bool retrograde, int& day) {
      for (int d : {a, b})
        if (at(d) && StationOn(*at(d), body, retrograde)) {
          day = d;
          return true;
        }
      return false;
    };
    const bool turns = stationAmong(start - 1, start, true, from);
    const bool ends = stationAmong(last, last + 1, false, to);
    const auto text = [&](int d) { return DayMonth(days[static_cast<std::size_t>(d)].date); };
    const bool before = start == 0 && !turns;
    const bool after = last == count - 1 && !ends;
    if (before && after)
      spans.emplace_back(whole);
    else if (before)
      spans.push_back("until " + text(to));
    else if (after)
      spans.push_back("from " + text(from));
    else
      spans.push_back("from " + text(from) + " to " + text(to));
    start = -1;
  }
  return spans;
}

}  // namespace orbidex::zereruze
