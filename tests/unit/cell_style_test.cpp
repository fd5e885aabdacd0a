/*
 * Checks how DOS colours and cell attributes turn into terminal styles, from tables whose row is
 * named in the failure message.
 */
#include "platform/linux/cell_style.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbidex {
namespace {

// The two orders swap the bits for red and blue and keep the bright bit: DOS 12 becomes 9, and DOS
// 3 becomes 6.
TEST(CellStyleTest, DosColoursBecomeTheAnsiColoursOfTheSameLook) {
  const std::vector<int> ansi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColour(dos), ansi[dos]) << "DOS " << dos;
}

// colours is the number the terminal can show, 0 for a monochrome one, where both colours of the
// expected style are -1.
struct Case {
  const char* name;
  Cell cell;
  int colours;
  CellStyle style;
};

Cell Colours(int fg, int bg, bool blink = false) {
  return Cell{'A', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), blink};
}

// With 8 colours, yellow (DOS 14, ANSI 11) becomes 3 with bold. Without colours, a background
// other than black gives reverse, so white on blue is reversed too.
TEST(CellStyleTest, StyleFollowsWhatTheTerminalCanShow) {
  const std::vector<Case> cases = {
      // 16 colours and more: used as they are.
      {"yellow on red", Colours(14, 4), 256, {11, 1}},
      {"grey on black", Colours(7, 0), 16, {7, 0}},
      {"blinking yellow on red", Colours(14, 4, true), 16, {11, 1, false, true}},
      // 8 colours: bright foregrounds are bold.
      {"yellow on red, 8", Colours(14, 4), 8, {3, 1, true}},
      {"dark grey, 8", Colours(8, 0), 8, {0, 0, true}},
      {"white on blue, 8", Colours(15, 1), 8, {7, 4, true}},
      {"black on green, 8", Colours(0, 2), 8, {0, 2}},
      // No colour: the monochrome scheme as reverse, bold and blink.
      {"normal", Colours(7, 0), 0, {-1, -1}},
      {"page", Colours(0, 7), 0, {-1, -1, false, false, true}},
      {"page emphasis", Colours(14, 7), 0, {-1, -1, true, false, true}},
      {"marker", Colours(14, 0), 0, {-1, -1, true}},
      {"white", Colours(15, 0), 0, {-1, -1, true}},
      {"dim stays plain", Colours(8, 0), 0, {-1, -1}},
      {"blinking status", Colours(0, 7, true), 0, {-1, -1, false, true, true}},
      {"black on black hidden", Colours(0, 0), 0, {-1, -1, false, false, false, true}},
      {"colour scheme on mono", Colours(15, 1), 0, {-1, -1, true, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleForCell(c.cell, c.colours), c.style) << c.name;
}

}  // namespace
}  // namespace orbidex
