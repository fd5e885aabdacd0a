#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orbidex {
namespace {

// A space pads the screens' fields; a tab is a blank only to the readers of
// hand-edited files. Each trim keeps what the others drop.
TEST(Text, TrimsDropOnlyTheirOwnBlanks) {
  struct Case {
    std::string_view text, right, spaces, leftBlanks, blanks;
  };
  const Case kCases[] = {
      {"", "", "", "", ""},
      {"   ", "", "", "", ""},
      {" \t ", " \t", "\t", "", ""},
      {"ab", "ab", "ab", "ab", "ab"},
      {"  a b  ", "  a b", "a b", "a b  ", "a b"},
      {"\ta\t", "\ta\t", "\ta\t", "a\t", "a"},
      {" \tab\t ", " \tab\t", "\tab\t", "ab\t ", "ab"},
      {"a\r ", "a\r", "a\r", "a\r ", "a\r"},
  };
  for (const Case& c : kCases) {
    const std::string shown = "\"" + std::string(c.text) + "\"";
    EXPECT_EQ(TrimRight(c.text), c.right) << shown;
    EXPECT_EQ(TrimSpaces(c.text), c.spaces) << shown;
    EXPECT_EQ(TrimLeftBlanks(c.text), c.leftBlanks) << shown;
    EXPECT_EQ(TrimBlanks(c.text), c.blanks) << shown;
  }
}

// The neighbours of the ranges and the bytes of other blanks do not count.
TEST(Text, DigitsAndBlanks) {
  EXPECT_TRUE(AllDigits("0123456789"));
  for (const std::string_view text : {"", " 1", "1 ", "12a", "-1", "1.5", "1/2", "9:", "\xB9"})
    EXPECT_FALSE(AllDigits(text)) << "\"" << text << "\"";
  for (const char c : {'0', '9'}) EXPECT_TRUE(IsDigit(c)) << c;
  for (const char c : {'/', ':', ' ', '\xB0', '\xF9'}) EXPECT_FALSE(IsDigit(c)) << int(c);
  for (const char c : {' ', '\t'}) EXPECT_TRUE(IsBlank(c)) << int(c);
  for (const char c : {'\0', '\n', '\v', '\r', '\xFF', '_'}) EXPECT_FALSE(IsBlank(c)) << int(c);
}

// A DOS text file may end its last line or not, and may end at a byte 26
// with anything after it.
TEST(Text, LinesOfAFile) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    std::string_view bytes;
    Lines split, dos;
  };
  const Case kCases[] = {
      {"", {}, {}},
      {"\n", {""}, {""}},
      {"a", {"a"}, {"a"}},
      {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      {"a\nb", {"a", "b"}, {"a", "b"}},
      {"a\r\r\n\n", {"a\r", ""}, {"a\r", ""}},
      {"a\r\n\x1A", {"a", "\x1A"}, {"a"}},
      {"a\x1A\r\nb", {"a\x1A", "b"}, {"a"}},
      {"\x1A\n", {"\x1A"}, {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SplitLines(c.bytes), c.split) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(DosTextLines(c.bytes), c.dos) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
}  // namespace orbidex
