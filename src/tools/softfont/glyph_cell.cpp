/*
 * Makes cell-sized bitmaps and copies glyphs into them by their offsets, dropping dots that fall
 * outside.
 */
#include "tools/softfont/glyph_cell.h"

namespace orbidex::softfont {

GlyphBitmap WholeCell(const GlyphCell& cell) {
  return BlankBitmap(0, cell.baseline, cell.width, cell.height);
}

GlyphBitmap PlacedInCell(const GlyphBitmap& glyph, int penX, const GlyphCell& cell) {
  GlyphBitmap out = WholeCell(cell);
  for (int r = 0; r < glyph.height; ++r) {
    // Lines up the two baselines: with the cell's at row 30 and a glyph top of 20, the glyph
    // starts at row 10.
    const int row = cell.baseline - glyph.top + r;
    if (row < 0 || row >= cell.height) continue;
    for (int c = 0; c < glyph.width; ++c) {
      const int column = penX + glyph.left + c;
      if (column >= 0 && column < cell.width && glyph.At(r, c)) out.Set(row, column);
    }
  }
  return out;
}

}  // namespace orbidex::softfont
