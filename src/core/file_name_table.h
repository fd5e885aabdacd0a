// The file-name table shared by every picker: the natal files of a natal
// scan, or the planner files of an archive listing, whichever ran last. Plain
// data: the scans that fill it and the pickers are in natal/ and archive/.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orbidex {

// Slots 1 to count are the current listing; slot 0 is never used.
struct FileNameTable {
  static constexpr int kCapacity = 512;
  std::array<std::string, kCapacity + 1> names;       // 8 characters, blank padded
  std::array<std::string, kCapacity + 1> extensions;  // 3 characters
  std::array<std::string, kCapacity + 1> marks;       // 1 character
  std::int16_t count = 0;
  bool listingCut = false;  // the last scan found more than kCapacity names
  bool namesLeftOut = false;  // the last planner listing left out names DOS cannot hold
};

}  // namespace orbidex
