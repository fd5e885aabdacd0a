/*
 * Builds the softfont bytes by formula, so that each call gives the same font, and wraps a font in
 * its download commands.
 */
#include "print_fixtures.h"

namespace orbidex::test {

std::string FixtureSoftfont() {
  std::string font = "\x1b)s64W";
  for (int i = 0; i < 64; ++i) font += static_cast<char>(i);
  for (int code = 32; code < 127; ++code) {
    font += "\x1b*c" + std::to_string(code) + "E\x1b(s18W";
    for (int i = 0; i < 18; ++i) font += static_cast<char>((code * 7 + i * 13) % 256);
  }
  return font;
}

std::string ExpectedDownload(const std::string& font) {
  // "E" stands apart because it is a hex digit and would otherwise be read as part of the \x1b
  // escape.
  return "\x1b"
         "E"
         "\x1b*c0F"
         "\x1b*c1D" +
         font + "\x1b*c5F";
}

}  // namespace orbidex::test
