// The three chart pages of a natal file (its lines 49 to 270): the positions,
// the aspects, the houses with a short reading.
#pragma once

#include <string>
#include <vector>

#include "astro/natal_file/natal_file.h"

namespace orbidex::astro {

// The 222 chart-page lines (three pages of 74), each at most 50 characters,
// in the booklet softfont's codes.
std::vector<std::string> NatalChartPages(const NatalDetails& details, const NatalChart& chart);

}  // namespace orbidex::astro
