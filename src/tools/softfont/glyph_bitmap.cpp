/*
 * Builds, trims, turns and packs glyph bitmaps. Trimmed and RotatedForLandscape leave their input
 * alone and return a new bitmap whose offsets are adjusted, so the dots keep their place relative
 * to the reference point. PackedRows turns the byte-per-dot form into bits and carries no offsets.
 */
#include "tools/softfont/glyph_bitmap.h"

#include <algorithm>

namespace orbidex::softfont {

GlyphBitmap BlankBitmap(int left, int top, int width, int height) {
  GlyphBitmap glyph;
  glyph.left = left;
  glyph.top = top;
  glyph.width = width;
  glyph.height = height;
  glyph.dots.assign(static_cast<std::size_t>(width * height), 0);
  return glyph;
}

GlyphBitmap Trimmed(const GlyphBitmap& glyph) {
  // These limits lie outside the bitmap, so the first black dot replaces them all; lastRow still
  // at -1 means there was none.
  int firstRow = glyph.height, lastRow = -1, firstColumn = glyph.width, lastColumn = -1;
  for (int r = 0; r < glyph.height; ++r)
    for (int c = 0; c < glyph.width; ++c)
      if (glyph.At(r, c)) {
        firstRow = std::min(firstRow, r);
        lastRow = std::max(lastRow, r);
        firstColumn = std::min(firstColumn, c);
        lastColumn = std::max(lastColumn, c);
      }
  if (lastRow < 0) return BlankBitmap(0, 0, 1, 1);
  // The top offset counts upwards, so cutting rows off the top lowers it, while cutting columns
  // raises the left one.
  GlyphBitmap out = BlankBitmap(glyph.left + firstColumn, glyph.top - firstRow,
                                lastColumn - firstColumn + 1, lastRow - firstRow + 1);
  for (int r = 0; r < out.height; ++r)
    for (int c = 0; c < out.width; ++c)
      if (glyph.At(firstRow + r, firstColumn + c)) out.Set(r, c);
  return out;
}

GlyphBitmap RotatedForLandscape(const GlyphBitmap& portrait) {
  // The portrait column c becomes the landscape row counted from the bottom,
  // the portrait row r the landscape column.
  GlyphBitmap out = BlankBitmap(-portrait.top, portrait.left + portrait.width - 1, portrait.height,
                                portrait.width);
  // In a glyph 10 dots wide, the top left dot lands in row 9, column 0, the bottom left corner.
  for (int r = 0; r < portrait.height; ++r)
    for (int c = 0; c < portrait.width; ++c)
      if (portrait.At(r, c)) out.Set(portrait.width - 1 - c, r);
  return out;
}

std::vector<std::uint8_t> PackedRows(const GlyphBitmap& glyph) {
  // A width of 10 takes 2 bytes a row; column 9 is then bit 0x40 of the second.
  const int rowBytes = (glyph.width + 7) / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rowBytes * glyph.height), 0);
  for (int r = 0; r < glyph.height; ++r)
    for (int c = 0; c < glyph.width; ++c)
      if (glyph.At(r, c))
        bytes[static_cast<std::size_t>(r * rowBytes + c / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (c % 8));
  return bytes;
}

}  // namespace orbidex::softfont
