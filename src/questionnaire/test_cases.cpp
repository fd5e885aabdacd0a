#include "questionnaire/test_cases.h"

#include <algorithm>

#include "print_layout/glyph_codes.h"
#include "questionnaire/natal_signs.h"

namespace orbidex {

namespace {

// A generator that keeps giving taken signs must not hold the print: after
// this many draws the first free sign is taken instead. A uniform one needs
// more only with a chance below 10^-90.
constexpr int kMostDraws = 400;

int Draw(Random& random, int count, int first) {
  const int value = static_cast<int>(random.Next() * count) + first;
  return std::clamp(value, first, first + count - 1);
}

bool InColumn(const TestCases& cases, int group, int sign) {
  for (int row = 1; row <= kOwnSignsRow; ++row)
    if (cases.testCaseSigns[row][group] == sign) return true;
  return false;
}

int DrawFreeSign(Random& random, const TestCases& cases, int group) {
  for (int draws = 0; draws < kMostDraws; ++draws) {
    const int sign = Draw(random, kSigns, 1);
    if (!InColumn(cases, group, sign)) return sign;
  }
  int sign = 1;
  while (InColumn(cases, group, sign)) ++sign;  // eight rows leave four free
  return sign;
}

}  // namespace

bool SelectTestCases(Shell& shell, std::string_view baseName, TestCases& cases) {
  Random& random = shell.os.random;
  random.Seed(shell.os.clock.SecondsSinceMidnight());

  NatalSigns natal;
  if (!ReadNatalSigns(shell, baseName, natal)) return false;

  cases = TestCases{};
  cases.personName = natal.name;
  auto& own = cases.testCaseSigns[kOwnSignsRow];
  for (int g = 1; g <= kPrintedGroups; ++g)
    own[g] = SignOfLongitude(natal.longitudes[GroupBody(g)]);

  for (int g = 1; g <= kPrintedGroups; ++g)
    for (int c = 1; c <= kTestCases; ++c)
      cases.testCaseSigns[c][g] = DrawFreeSign(random, cases, g);

  cases.ownCase = Draw(random, 5, 2);
  cases.testCaseSigns[cases.ownCase] = own;
  return true;
}

std::string SymbolKey(const TestCases& cases, int c) {
  std::string key;
  if (c < 1 || c > kOwnSignsRow) return key;
  for (int g = 1; g <= kPrintedGroups; ++g) key += SignGlyph(cases.testCaseSigns[c][g]);
  return key;
}

}  // namespace orbidex
