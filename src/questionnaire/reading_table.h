// The 120 horoscope readings of the questionnaire: 10 groups of 12, one
// reading for each sign a body can stand in, and the glyph codes the zodiac
// softfont prints for signs and bodies.
#pragma once

#include <string>
#include <string_view>

namespace orbidex {

inline constexpr int kReadingGroups = 10;
// Groups 1 to 9 are printed; group 10 is kept in the table but never used.
inline constexpr int kPrintedGroups = 9;
inline constexpr int kSigns = 12;

// The reading for a group and a sign (sign 1 is the one that begins at 0
// degrees of longitude); empty outside 1..10 and 1..12.
std::string_view ReadingText(int group, int sign);

// The one-character glyph of sign 1..12 (codes 224 to 235).
std::string SignGlyph(int sign);
// The glyph of the body a printed group 1..9 reads: the first natal body
// for group 1 (code 168), body g + 1 for group g (codes 170 to 177).
std::string BodyGlyph(int group);
// The natal body (1..10) whose longitude chooses the reading of a group.
int GroupBody(int group);

}  // namespace orbidex
