// Mutations of a text file of lines and comma-separated fields, the shape
// of every file the package reads: byte flips, lines dropped, doubled,
// swapped or taken from another input, fields cut short, dropped or
// doubled, and numbers changed to ones no writer makes.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::fuzz {

// Stacks one to five mutations on `input`. Lines spliced in come from
// `donors`; inserted bytes are drawn from `telling` (the bytes that steer the
// reader) as often as from all 256.
std::string Mutate(const std::string& input, const std::vector<std::string>& donors,
                   std::string_view telling, std::mt19937_64& rng);

}  // namespace orbidex::fuzz
