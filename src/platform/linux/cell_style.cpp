#include "platform/linux/cell_style.h"

#include <array>

namespace orbidex {

int AnsiColour(int dosColour) {
  // DOS counts blue, green, red in its bits; ANSI counts red, green, blue.
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  const int c = dosColour & 15;
  return kAnsi[static_cast<std::size_t>(c & 7)] + (c & 8);
}

CellStyle StyleForCell(const Cell& cell, int colours) {
  CellStyle style;
  style.blink = cell.blink;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  if (colours >= 16) {
    style.foreground = AnsiColour(fg);
    style.background = AnsiColour(bg);
  } else if (colours >= 8) {
    style.foreground = AnsiColour(fg & 7);
    style.background = AnsiColour(bg);
    style.bold = fg >= 8;
  } else {
    style.reverse = bg != 0;
    // Dark grey is the dim text of the schemes, not a bright one.
    style.bold = fg >= 9;
    style.blank = fg == 0 && bg == 0;
  }
  return style;
}

}  // namespace orbidex
