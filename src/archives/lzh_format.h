// The numbers of the LZH block format that the compressor and the expander
// share (lzh_coder.h describes the format).
#pragma once

#include "archives/lzh_coder.h"

namespace orbidex::lzh {

inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 256;
// Literals, then a code per match length.
inline constexpr int kCodes = 256 + kMaxMatch - kMinMatch + 1;
inline constexpr int kCodeBits = 9;  // the literal/length code's sizes
// Code lengths 1-16 are sent as 3-18; 0-2 stand for runs of unused codes.
inline constexpr int kLengthCodes = 19;
inline constexpr int kLengthCodeBits = 5;
// After the third code length, 2 bits tell how many unused codes follow.
inline constexpr int kLengthSpecial = 3;
inline constexpr int kMaxCodeLength = 16;
// The most codes a block holds (its count is 16 bits).
inline constexpr int kMaxBlockCodes = 0xFFFF;

// A position code is the bit length of the distance less one, so it runs
// to the dictionary's bits.
constexpr int PositionCodes(LzhDictionary d) { return d.bits + 1; }
constexpr int PositionCodeBits(LzhDictionary d) { return PositionCodes(d) < 16 ? 4 : 5; }

}  // namespace orbidex::lzh
