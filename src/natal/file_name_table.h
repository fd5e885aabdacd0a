// The file-name table shared by every picker. Plain data: the scan that
// fills it and the pickers are in natal/ and archive/.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orbidex {

// Slots 1 to natalCount are the current listing; slot 0 is never used.
struct NatalDirectory {
  static constexpr int kCapacity = 512;
  std::array<std::string, kCapacity + 1> natalNames;  // 8 characters, blank padded
  std::array<std::string, kCapacity + 1> natalExts;   // 3 characters
  std::array<std::string, kCapacity + 1> natalMarks;  // 1 character
  std::int16_t natalCount = 0;
  bool listingCut = false;  // the last scan found more than kCapacity names
};

}  // namespace orbidex
