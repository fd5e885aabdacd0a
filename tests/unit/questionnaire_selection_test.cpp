// The choice of readings: the sign of a longitude, the draws of the random
// test cases and the person's place among them, and the readings and their
// wrap, which must fit any choice into a printed block.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/headless.h"
#include "questionnaire/natal_signs.h"
#include "questionnaire/reading_table.h"
#include "questionnaire/test_case_block.h"
#include "questionnaire/test_cases.h"
#include "questionnaire/word_wrap.h"
#include "questionnaire_test_kit.h"

namespace orbidex {
namespace {

TEST(SignOfLongitude, CountsWholeThirtyDegreeStepsOfTheAbsoluteValue) {
  struct Case {
    float longitude;
    int sign;
  };
  const Case cases[] = {
      {0.0f, 1},
      {29.99f, 1},
      {30.0f, 2},
      {180.0f, 7},
      {359.99f, 12},
      {-45.0f, 2},
      {-359.99f, 12},
      {360.0f, 1},
      {390.0f, 2},
      {725.5f, 1},
      {-400.0f, 2},
      {1000.0f, 10},
      // The last float below 360 stays in the twelfth sign.
      {359.99997f, 12},
  };
  for (const Case& tc : cases) EXPECT_EQ(SignOfLongitude(tc.longitude), tc.sign) << tc.longitude;
}

TEST(SelectTestCases, DrawsColumnByColumnAndRedrawsTakenSigns) {
  test::HeadlessShell hs;
  hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
  hs.clock.seconds = 3600.75;
  // Drawn in turn and over again: in group 1 the second 3, the 1 that is
  // Zoe's own and the second 7 are drawn again.
  hs.random.values = test::Draws({3, 3, 8, 1, 12, 5, 7, 7, 2, 10, 4, 11, 6});
  TestCases cases;
  ASSERT_TRUE(SelectTestCases(*hs.shell, "ZOE     ", cases));

  EXPECT_EQ(hs.random.seeds, std::vector<double>{3600.75});
  EXPECT_EQ(cases.personName, test::kZoeName);
  EXPECT_EQ(cases.ownCase, 2);  // the 82nd draw, 0.5 / 12 again
  const std::array<std::array<int, 10>, 9> expected = {{
      {},
      {0, 3, 4, 7, 1, 6, 10, 12, 6, 7},
      {0, 1, 1, 2, 7, 12, 2, 1, 2, 10},  // Zoe's, over the draws of test case 2
      {0, 12, 6, 4, 5, 8, 11, 7, 8, 4},
      {0, 5, 3, 11, 2, 1, 6, 2, 1, 11},
      {0, 7, 8, 6, 10, 5, 3, 10, 12, 6},
      {0, 2, 12, 3, 4, 7, 8, 4, 5, 3},
      {0, 10, 5, 8, 11, 2, 1, 11, 7, 8},
      {0, 1, 1, 2, 7, 12, 2, 1, 2, 10},
  }};
  EXPECT_EQ(cases.testCaseSigns, expected);
  EXPECT_EQ(hs.random.next, 82u);
  EXPECT_EQ(SymbolKey(cases, 2), SymbolKey(cases, kOwnSignsRow));
  EXPECT_EQ(SymbolKey(cases, 7), "\xE9\xE4\xE7\xEA\xE1\xE0\xEA\xE6\xE7");
}

TEST(SelectTestCases, AGeneratorStuckOnOneValueStillEndsWithSevenDifferentSigns) {
  for (const double stuck : {0.0, 0.99999}) {
    SCOPED_TRACE(stuck);
    test::HeadlessShell hs;
    hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
    hs.random.values = {stuck};
    TestCases cases;
    ASSERT_TRUE(SelectTestCases(*hs.shell, "ZOE", cases));
    EXPECT_GE(cases.ownCase, 2);
    EXPECT_LE(cases.ownCase, 6);
    for (int g = 1; g <= kPrintedGroups; ++g) {
      std::set<int> column;
      for (int c = 1; c <= kTestCases; ++c) column.insert(cases.testCaseSigns[c][g]);
      EXPECT_EQ(column.size(), 7u);
      EXPECT_GE(*column.begin(), 1);
      EXPECT_LE(*column.rbegin(), 12);
    }
  }
}

TEST(ReadingTable, EveryChoiceOfOneReadingPerGroupFitsAPrintedBlock) {
  // The groups are chosen independently, so the longest choice is each
  // group's longest reading.
  int mostLines = 0;
  TestCases longest;
  for (int g = 1; g <= kPrintedGroups; ++g) {
    std::size_t most = 0;
    for (int s = 1; s <= kSigns; ++s) {
      const std::size_t lines = WrapLines(ReadingLineText(g, s)).size();
      if (lines > most) {
        most = lines;
        longest.testCaseSigns[1][g] = s;
      }
    }
    mostLines += static_cast<int>(most);
  }
  EXPECT_LE(mostLines, kMostReadingLines);
  // And that block indeed ends with its key box.
  const std::vector<std::string> block = TestCaseBlock(longest, 1);
  ASSERT_EQ(block.size(), 36u);
  EXPECT_EQ(block[static_cast<std::size_t>(mostLines)], std::string(50, ' '));
  EXPECT_EQ(block[static_cast<std::size_t>(mostLines) + 2].substr(0, 33),
            "   total marks  \xB3   \xB3   TEST CASE");
}

TEST(ReadingTable, HoldsTwelveDifferentReadingsInEachOfTenGroups) {
  std::set<std::string_view> texts;
  for (int g = 1; g <= kReadingGroups; ++g)
    for (int s = 1; s <= kSigns; ++s) texts.insert(ReadingText(g, s));
  EXPECT_EQ(texts.size(), 120u);
  EXPECT_EQ(texts.count(""), 0u);
  for (const auto& [g, s] : std::vector<std::pair<int, int>>{{0, 1}, {11, 1}, {1, 0}, {1, 13}})
    EXPECT_EQ(ReadingText(g, s), "") << g << "/" << s;
}

TEST(WrapLines, BreaksAfterTheLastBlankWithinFortyFiveCharacters) {
  const std::string a44(44, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {""}},
      {a44, {a44}},
      // 44 characters of reading after the five of the glyph prefix.
      {"(xy) " + std::string(39, 'b') + " cccc", {"(xy) " + std::string(39, 'b') + " ", "cccc"}},
      // The blank at character 45 is the break.
      {std::string(44, 'd') + " e", {std::string(44, 'd') + " ", "e"}},
      {"Want to be convinced?  This will assure you of the validity",
       {"Want to be convinced?  This will assure you ", "of the validity"}},
      // Of two blanks at a break one stays with the piece, one is dropped;
      // both stay in a piece when the break comes after them.
      {std::string(44, 'f') + "  g", {std::string(44, 'f') + " ", "g"}},
      {std::string(40, 'f') + "  " + std::string(10, 'g'),
       {std::string(40, 'f') + "  ", std::string(10, 'g')}},
      // A word with no blank to break at is cut at the width.
      {std::string(100, 'h'), {std::string(44, 'h'), std::string(44, 'h'), std::string(12, 'h')}},
      {"i " + std::string(50, 'j'), {"i ", std::string(44, 'j'), std::string(6, 'j')}},
  };
  for (const Case& tc : cases) EXPECT_EQ(WrapLines(tc.text), tc.pieces) << tc.text;
}

}  // namespace
}  // namespace orbidex
