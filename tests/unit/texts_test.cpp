/*
 * Checks the padding, cutting, trimming and upper-casing of fixed-width screen text against
 * literal results.
 */
#include <gtest/gtest.h>

#include "ui/texts.h"

namespace orbidex {
namespace {

TEST(CenterText, RoundsHalvesToTheEvenSide) {
  // 38 columns less 9 letters leave 29 blanks; half is 14.5, so 14 go left and 15 right.
  EXPECT_EQ(CenterText("Main Menu", 38), std::string(14, ' ') + "Main Menu" + std::string(15, ' '));
  EXPECT_EQ(CenterText("Other functions ", 38),
            std::string(11, ' ') + "Other functions " + std::string(11, ' '));
  EXPECT_EQ(CenterText("abc", 8), "  abc   ");  // 2.5 -> 2
  EXPECT_EQ(CenterText("a", 8), "    a   ");    // 3.5 -> 4
  EXPECT_EQ(CenterText("abcd", 5), "abcd ");    // 0.5 -> 0
  EXPECT_EQ(CenterText("exact", 5), "exact");
  // Text wider than the field comes back whole, whereas FitText cuts it.
  EXPECT_EQ(CenterText("longer text", 5), "longer text");
  EXPECT_EQ(CenterText("", 3), "   ");  // 1.5 -> 2
}

TEST(Texts, FitTrimAndUpper) {
  EXPECT_EQ(FitText("ab", 4), "ab  ");
  EXPECT_EQ(FitText("abcdef", 4), "abcd");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(UpperCase("c:\\progs\xF7"), "C:\\PROGS\xF7");
}

}  // namespace
}  // namespace orbidex
