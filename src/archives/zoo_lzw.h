// ZOO's packing method 1: LZW with codes of 9 to 13 bits, packed from the
// lowest bit up. Code 256 clears the table (the next code is a byte and
// the codes go back to 9 bits), 257 ends the data, and each further code
// after the first adds the previous string plus the first byte of this
// one; a code grows a bit wide once the table fills its range.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "archives/archive_file.h"

namespace orbidex {

enum class ZooExpansion {
  kDone,
  kUnknownMethod,
  kDamaged,      // a code not yet defined, data that ends early, or too much of it
  kWriteFailed,  // the sink refused a block
  kReadFailed,
};

// Takes the expanded bytes block by block; false stops the expansion.
using ByteSink = std::function<bool(std::string_view bytes)>;

// Expands packedSize bytes at offset, which must give exactly originalSize
// bytes before the end code; the bytes go to sink as they come.
ZooExpansion ExpandZooLzw(const ReadAt& read, std::uint64_t offset, std::uint64_t packedSize,
                          std::uint64_t originalSize, const ByteSink& sink);

}  // namespace orbidex
