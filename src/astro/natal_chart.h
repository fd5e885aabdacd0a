// The chart of a natal file, computed on the ephemeris, and the whole file
// written with it (the file's layout, reading and writing are in
// astro/natal_file/natal_file.h).
#pragma once

#include <string>

#include "astro/natal_file/natal_file.h"

namespace orbidex::astro {

// The chart of the birth instant and place. Values are kept to the six
// decimals the file holds, so a chart read back from its file is equal.
// False with a message when the details are invalid or the ephemeris fails.
bool ComputeNatalChart(const NatalDetails& details, NatalChart& chart, std::string& error);

// The birth's true node for a chart read from a file written before the
// node was kept (chart.hasNode false); a chart that has it is left as it is.
// False with the ephemeris's message when it fails.
bool AddNatalNode(NatalChart& chart, std::string& error);

// Line 19's wording: "Placidus", or why equal houses were used.
std::string HouseSystemText(const NatalDetails& details, const NatalChart& chart);

// The whole file for the details and their chart, with the ephemeris in use
// and the chart pages.
std::string WriteNatalFile(const NatalDetails& details, const NatalChart& chart);

}  // namespace orbidex::astro
