// One test case as printed: 36 lines of the nine readings with their boxes
// to tick, the box for the total marks and the test case's symbol key.
#pragma once

#include <string>
#include <vector>

#include "questionnaire/test_cases.h"

namespace orbidex {

inline constexpr int kBlockLines = 36;
inline constexpr std::size_t kBlockWidth = 50;
// The readings' share of a block: the key box takes the four lines after.
inline constexpr int kMostReadingLines = kBlockLines - 4;

// "(", the body glyph of the group, the sign glyph, ") " and the reading.
std::string ReadingLineText(int group, int sign);

// The 36 lines of test case c, each sent as it stands: reading lines and
// blank lines are 50 characters wide, the key box lines are shorter.
std::vector<std::string> TestCaseBlock(const TestCases& cases, int c);

}  // namespace orbidex
