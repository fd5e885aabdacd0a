// Reading a TZif file (the binary format of the tz database, RFC 8536):
// the transitions, the local time types and the rule for the times after
// the last transition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/zone_rule.h"

namespace orbidex::astro {

struct TzifContents {
  std::vector<UnixSeconds> times;    // transitions, ascending
  std::vector<std::uint8_t> typeOf;  // the type in force after each transition
  std::vector<ZoneState> types;      // type 0 holds before the first
  std::optional<ZoneRule> rule;      // after the last transition
};

// Reads a TZif file's bytes (versions 1 to 4); any bytes are safe. False
// with the reason when they are not such a file; contents are then left
// as they were.
bool ReadTzifFile(std::string_view bytes, TzifContents& contents, std::string& error);

}  // namespace orbidex::astro
