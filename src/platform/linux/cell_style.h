// How a console cell is drawn on a terminal: DOS colour numbers as ANSI
// colours, and attributes where colours are missing or too few.
#pragma once

#include "platform/console.h"

namespace orbidex {

struct CellStyle {
  int foreground = -1;  // ANSI colour number, -1 on a terminal without colour
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // show a blank instead of the character
  bool operator==(const CellStyle&) const = default;
};

// DOS colour 0-15 as the ANSI colour of the same look (DOS 1 blue is ANSI
// 4, DOS 4 red is ANSI 1; 8-15 the bright ones).
int AnsiColour(int dosColour);

// The style of a cell on a terminal with this many colours: 16 or more are
// used directly; with 8, a bright foreground is the dim one in bold; below
// 8 the cell is drawn in monochrome (a coloured background as reverse, a
// bright foreground as bold, black on black hidden).
CellStyle StyleForCell(const Cell& cell, int colours);

}  // namespace orbidex
