/*
 * Maps the points of a chart between number, name and longitude. The bodies come first and the
 * three extra points after them, so a body's number is also its point number.
 */
#include "astro/natal_file/natal_points.h"

namespace orbidex::astro {

std::string_view NatalPointName(int point) {
  if (point == kAscendantPoint) return "Ascendant";
  if (point == kMidheavenPoint) return "Midheaven";
  if (point == kNodePoint) return "True Node";
  return BodyName(point);
}

int NatalPointFromName(std::string_view name) {
  // Searching through NatalPointName keeps the two directions in step.
  for (int p = 0; p < kNatalPointCount; ++p)
    if (NatalPointName(p) == name) return p;
  return -1;
}

NatalPoints NatalPointsOf(const NatalChart& chart) {
  NatalPoints points{};
  for (std::size_t b = 0; b < kBodyCount; ++b) points[b] = chart.longitudes[b];
  points[kAscendantPoint] = chart.ascendant;
  points[kMidheavenPoint] = chart.midheaven;
  points[kNodePoint] = chart.node;
  return points;
}

}  // namespace orbidex::astro
