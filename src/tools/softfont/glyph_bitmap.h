// One character's dots as the softfont carries them: a bitmap placed by its
// offsets from the reference point (the cursor on the baseline).
#pragma once

#include <cstdint>
#include <vector>

namespace orbidex::softfont {

struct GlyphBitmap {
  int left = 0;  // dots from the reference point to the first column
  int top = 0;   // dots from the reference point up to the first row
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;  // row by row from the top, 1 is black

  bool At(int row, int column) const {
    return dots[static_cast<std::size_t>(row * width + column)] != 0;
  }
  void Set(int row, int column) { dots[static_cast<std::size_t>(row * width + column)] = 1; }
};

// A white bitmap of the given size and offsets.
GlyphBitmap BlankBitmap(int left, int top, int width, int height);

// The same dots without white rows and columns around them; a glyph with no
// black dot at all keeps one white dot, as a bitmap cannot be empty.
GlyphBitmap Trimmed(const GlyphBitmap& glyph);

// A landscape font holds each portrait glyph turned a quarter turn
// counter-clockwise, with its offsets measured on the paper.
GlyphBitmap RotatedForLandscape(const GlyphBitmap& portrait);

// Rows padded to whole bytes, leftmost dot in the high bit.
std::vector<std::uint8_t> PackedRows(const GlyphBitmap& glyph);

}  // namespace orbidex::softfont
