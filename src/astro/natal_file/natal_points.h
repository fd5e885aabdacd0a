// The points of a birth chart that the moving bodies make transits to: the
// ten bodies, the ascendant and the midheaven.
#pragma once

#include <array>
#include <string_view>

#include "astro/natal_file/natal_file.h"

namespace orbidex::astro {

inline constexpr int kAscendantPoint = kBodyCount;
inline constexpr int kMidheavenPoint = kBodyCount + 1;
inline constexpr int kNatalPointCount = kBodyCount + 2;

using NatalPoints = std::array<double, kNatalPointCount>;

// "Sun" ... "Pluto", "Ascendant", "Midheaven"; "?" for another number.
std::string_view NatalPointName(int point);
// The point for its name; -1 when unknown.
int NatalPointFromName(std::string_view name);

NatalPoints NatalPointsOf(const NatalChart& chart);

}  // namespace orbidex::astro
