// The LZH coder of the -lh5-, -lh6- and -lh7- methods (and ZOO's method 2,
// which is -lh5-): a sliding dictionary whose matches and literals go out in
// blocks, each with its own static Huffman codes. A block is its number of
// codes (16 bits), the code-length code, the literal/length code (itself
// coded with the code-length code) and the position code, then the codes,
// most significant bit first. Literals are 0-255 and match lengths 3-256
// are 256-509; a position is the distance less one, sent as its bit length
// (Huffman coded) and the bits below its top bit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbidex {

// The dictionary of a method: 13 bits (8 KB) for -lh5-, 15 for -lh6-, 16
// for -lh7-.
struct LzhDictionary {
  int bits = 13;
};
inline constexpr LzhDictionary kLh5{13};
inline constexpr LzhDictionary kLh6{15};
inline constexpr LzhDictionary kLh7{16};

// The dictionary of a method name ("-lh5-"), nothing for another method.
std::optional<LzhDictionary> LzhDictionaryOf(std::string_view method);

// How a compressed stream ends: LZH members end with the last block; ZOO's
// add a block of no codes after it, which its readers stop at.
enum class LzhEnd { kLastBlock, kEmptyBlock };

// The compressed bytes of data (none for no data).
std::string LzhCompress(std::string_view data, LzhDictionary dictionary,
                        LzhEnd end = LzhEnd::kLastBlock);

// Receives the expanded bytes in order; false stops the expansion.
using LzhSink = std::function<bool(std::string_view bytes)>;

// Expands packed into exactly originalSize bytes, handed to sink a piece at
// a time. False for damaged data (a code table that cannot be, a match
// reaching before the start or past originalSize, data that ends early) or
// when sink refuses; then some of the bytes may have gone to sink already.
bool LzhExpand(std::string_view packed, LzhDictionary dictionary, std::uint64_t originalSize,
               const LzhSink& sink);
// The same into a string: nothing when damaged.
std::optional<std::string> LzhExpandToString(std::string_view packed, LzhDictionary dictionary,
                                             std::uint64_t originalSize);

}  // namespace orbidex
