// The points of a birth chart that the moving bodies make transits to: the
// ten bodies, the ascendant, the midheaven and the Moon's true north node
// (the south node is the point opposite it, so its transits are the
// north node's others).
#pragma once

#include <array>
#include <string_view>

#include "astro/natal_file/natal_file.h"

namespace orbidex::astro {

inline constexpr int kAscendantPoint = kBodyCount;
inline constexpr int kMidheavenPoint = kBodyCount + 1;
inline constexpr int kNodePoint = kBodyCount + 2;
inline constexpr int kNatalPointCount = kBodyCount + 3;

using NatalPoints = std::array<double, kNatalPointCount>;

// "Sun" ... "Pluto", "Ascendant", "Midheaven", "True Node"; "?" for another
// number.
std::string_view NatalPointName(int point);
// The point for its name; -1 when unknown.
int NatalPointFromName(std::string_view name);

// The chart's points; its node must be known (chart.hasNode).
NatalPoints NatalPointsOf(const NatalChart& chart);

}  // namespace orbidex::astro
