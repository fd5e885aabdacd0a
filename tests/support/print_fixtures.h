// Fixtures for the printing tests: a stand-in softfont file and the PCL
// bytes the tests expect, written out as the printer receives them.
#pragma once

#include <string>

namespace orbidex::test {

// A small softfont download: a font header and a glyph for each printable
// ASCII code, with every byte value somewhere in it (CR, LF, ESC, 0x1A and
// NUL included), 2 000 to 3 000 bytes long so that it spans three blocks.
std::string FixtureSoftfont();

// What the printer receives for one softfont download of `font`.
std::string ExpectedDownload(const std::string& font);

}  // namespace orbidex::test
