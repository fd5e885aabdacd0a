/*
 * Builds a natal chart from birth details and gathers the texts that go with it into the file.
 * ComputeNatalChart validates, computes positions and houses, rounds them and adds the node;
 * WriteNatalFile takes a finished chart and adds the ephemeris name, house wording and pages.
 */
#include "astro/natal_chart.h"

#include <array>
#include <cmath>

#include "astro/chart_pages.h"
#include "astro/ephemeris.h"
#include "astro/natal_file/text_fields.h"
#include "platform/cp437.h"

namespace orbidex::astro {

using namespace orbidex::literals;

bool ComputeNatalChart(const NatalDetails& details, NatalChart& chart, std::string& error) {
  error = ValidateNatalDetails(details);
  if (!error.empty()) return false;
  LocalDateTime birth;
  birth.year = details.birthYear;
  birth.month = details.birthMonth;
  birth.day = details.birthDay;
  birth.hour = details.birthHour;
  birth.minute = details.birthMinute;
  const double jd = JulianDayUt(birth, details.birthUtcOffset);
  std::array<BodyPosition, kBodyCount> positions;
  if (!AllBodiesAt(jd, positions, &error)) return false;
  const Houses houses = ComputeHouses(jd, details.birthLatitude, details.birthLongitude);
  // Filled apart from chart, so the caller's chart stays untouched when a later step fails.
  NatalChart result;
  // Rounding can reach a full circle, so normalizing comes after it: 359.9999999 becomes 360 and
  // then 0.
  const auto micro = [](double degrees) { return NormalizeDegrees(RoundMicro(degrees)); };
  for (std::size_t b = 0; b < kBodyCount; ++b) {
    result.longitudes[b] = micro(positions[b].longitude);
    result.speeds[b] = RoundMicro(positions[b].speed);
  }
  result.ascendant = micro(houses.ascendant);
  result.midheaven = micro(houses.midheaven);
  for (std::size_t h = 0; h < 12; ++h) result.cusps[h] = micro(houses.cusps[h]);
  result.equalHouses = houses.equalHouses;
  result.julianDayUt = RoundMicro(jd);
  // Must follow julianDayUt, from which the node is computed. Using the rounded instant gives the
  // same node as a chart read back from its file.
  if (!AddNatalNode(result, error)) return false;
  chart = result;
  return true;
}

bool AddNatalNode(NatalChart& chart, std::string& error) {
  if (chart.hasNode) return true;
  BodyPosition node;
  if (!TrueNodeAt(chart.julianDayUt, node, &error)) return false;
  chart.node = NormalizeDegrees(RoundMicro(node.longitude));
  chart.hasNode = true;
  return true;
}

std::string HouseSystemText(const NatalDetails& d, const NatalChart& c) {
  if (!c.equalHouses) return "Placidus";
  const double limit = PlacidusLatitudeLimit(c.julianDayUt);
  // Below the limit equal houses can only mean that the library refused Placidus, as ComputeHouses
  // makes the same comparison.
  if (std::fabs(d.birthLatitude) < limit) return "Equal (Placidus cusps could not be computed)";
  return "Equal (Placidus impossible beyond " + FormatFixed(limit, 2) +
         std::string("° of latitude, where part of the zodiac never rises)"_cp);
}

std::string WriteNatalFile(const NatalDetails& details, const NatalChart& chart) {
  NatalChartTexts texts;
  // This is the source of the latest body computed, not something the chart carries, so a chart
  // computed earlier gets the one in use now.
  texts.ephemeris = std::string(EphemerisSourceName(CurrentEphemerisSource()));
  texts.houseSystem = HouseSystemText(details, chart);
  texts.pages = NatalChartPages(details, chart);
  return NatalFileBytes(details, chart, texts);
}

}  // namespace orbidex::astro
