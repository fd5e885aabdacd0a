// The seven test cases of the questionnaire: the person's own signs in one
// of test cases 2 to 6 and six random sets around them, and the symbol key
// that names each set.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/shell.h"
#include "questionnaire/reading_table.h"

namespace orbidex {

inline constexpr int kTestCases = 7;
inline constexpr int kOwnSignsRow = 8;

struct TestCases {
  std::string personName;
  // Rows 1 to 7 are the test cases, row 8 the person's own signs; column g
  // is reading group g. Row and column 0 are not used.
  std::array<std::array<int, kPrintedGroups + 1>, kOwnSignsRow + 1> testCaseSigns{};
  // The test case that carries the person's signs, 2 to 6.
  int ownCase = 0;
};

// Seeds the random generator from the time of day, reads the natal file and
// draws: in each column the seven test cases get seven different signs,
// none of them the person's, and then the person's row takes the place of
// test case ownCase. False, with nothing drawn, when the natal file cannot
// give its name and longitudes (ReadNatalSigns).
bool SelectTestCases(Shell& shell, std::string_view baseName, TestCases& cases);

// The sign glyphs of test case c (or the own row 8), group 1 first.
std::string SymbolKey(const TestCases& cases, int c);

}  // namespace orbidex
