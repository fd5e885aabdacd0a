/*
 * Checks conversion between UTF-8 and code page 437 both ways, including UTF-8 that breaks off
 * inside a character.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace orbidex {
namespace {

using namespace orbidex::literals;

TEST(Cp437, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ("≈"_cp, "\xF7");
  EXPECT_EQ("«»"_cp, "\xAE\xAF");
  EXPECT_EQ("░▄▀█"_cp, "\xB0\xDC\xDF\xDB");
  EXPECT_EQ("►↕↑↓"_cp, "\x10\x12\x18\x19");
  EXPECT_EQ("┌─╖│║╘═╝"_cp, "\xDA\xC4\xB7\xB3\xBA\xD4\xCD\xBC");
  EXPECT_EQ("plain"_cp, "plain");
}

TEST(Cp437, RoundTripsEveryGraphicByte) {
  for (int b = 1; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == '\t' || b == '\f') continue;
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << b;
  }
}

TEST(Cp437, BrokenUtf8NeverReadsPastTheEnd) {
  // Each byte of the unfinished sequence gives its own question mark.
  EXPECT_EQ(Utf8ToCp437("\xE2\x89"), "??");
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");
  // The literal is split so that the escape \x88 does not take in the digit 1.
  EXPECT_EQ(Utf8ToCp437("\xE2\x89\x88"
                        "1.4"),
            "\xF7"
            "1.4");
  EXPECT_EQ(Utf8ToCp437("€"), "?");  // no CP437 glyph
}

}  // namespace
}  // namespace orbidex
