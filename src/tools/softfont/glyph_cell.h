// The character cell of a fixed-pitch softfont: one pitch wide, one line
// of the page set-up high, so that neighbouring box characters meet and no
// glyph reaches into the next column or line.
#pragma once

#include "tools/softfont/glyph_bitmap.h"

namespace orbidex::softfont {

struct GlyphCell {
  int width = 0;
  int height = 0;
  int baseline = 0;   // rows from the top of the cell down to the baseline
  int capHeight = 0;  // dots of a capital above the baseline
  int stroke = 0;     // line thickness of the box characters
  int doubleGap = 0;  // white between the two strokes of a double line
};

// The glyph moved right by penX and cut to the cell.
GlyphBitmap PlacedInCell(const GlyphBitmap& glyph, int penX, const GlyphCell& cell);

// A white bitmap covering the whole cell.
GlyphBitmap WholeCell(const GlyphCell& cell);

}  // namespace orbidex::softfont
