// The 120 horoscope readings of the questionnaire: 10 groups of 12, one
// reading for each sign a body can stand in, and the body each group reads.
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

// The natal body (1..10) whose longitude chooses the reading of a group:
// the first for group 1, body g + 1 for group g.
int GroupBody(int group);
// That body's glyph (the Sun's for group 1, Venus' to Pluto's for 2 to 9).
char GroupGlyph(int group);

}  // namespace orbidex
