// Fixtures for the printing tests: a stand-in softfont file and the PCL
// bytes the tests expect, written out as the printer receives them.
#pragma once

#include <array>
#include <string>

namespace orbidex::test {

// The pages a folded planner of 80 pages needs on each of its 20 sheets:
// the outermost sheet carries the first and the last page.
struct SheetRow {
  int sheet;
  int leftA, rightA;  // side A, printed first
  int leftB, rightB;  // side B, after the paper is turned
};
inline constexpr std::array<SheetRow, 20> kBookletSheets = {{
    {1, 80, 1, 2, 79},    {2, 78, 3, 4, 77},    {3, 76, 5, 6, 75},    {4, 74, 7, 8, 73},
    {5, 72, 9, 10, 71},   {6, 70, 11, 12, 69},  {7, 68, 13, 14, 67},  {8, 66, 15, 16, 65},
    {9, 64, 17, 18, 63},  {10, 62, 19, 20, 61}, {11, 60, 21, 22, 59}, {12, 58, 23, 24, 57},
    {13, 56, 25, 26, 55}, {14, 54, 27, 28, 53}, {15, 52, 29, 30, 51}, {16, 50, 31, 32, 49},
    {17, 48, 33, 34, 47}, {18, 46, 35, 36, 45}, {19, 44, 37, 38, 43}, {20, 42, 39, 40, 41},
}};

// What the planner job sends for each size letter, as the printer gets it.
struct PlannerSizeBytes {
  std::string fontFile;  // empty: no download
  std::string setUp;
  std::string left;
  std::string right;
  std::string fold;
};
inline const PlannerSizeBytes kBookletBytes{"ZODIAC.07L", "\x1b&l1o6d1e5.01C\x1b(1X",
                                            "\x1b&a0c0r5L", "\x1b&a0c0r77L",
                                            "\x1b*p1580x18Y\x1b*c1a2310b0P"};
inline const PlannerSizeBytes kPocketBytes{"ZODIAC.05P", "\x1b&l0o6d3e3.692C\x1b(1X",
                                           "\x1b&a0c0r21L", "\x1b&a0c0r82L",
                                           "\x1b*p1224x18Y\x1b*c1a1710b0P"};
inline const PlannerSizeBytes kWalletBytes{"ZODIAC.04P", "\x1b&l0o6d3e3.2C\x1b(1X", "\x1b&a0c0r21L",
                                           "\x1b&a0c0r82L", "\x1b*p1224x18Y\x1b*c1a1470b0P"};

// A small softfont download: a font header and a glyph for each printable
// ASCII code, with every byte value somewhere in it (CR, LF, ESC, 0x1A and
// NUL included), 2 000 to 3 000 bytes long so that it spans three blocks.
std::string FixtureSoftfont();

// What the printer receives for one softfont download of the font file's
// bytes.
std::string ExpectedDownload(const std::string& font);

}  // namespace orbidex::test
