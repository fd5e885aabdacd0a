// One printed side as dots at 300 per inch, the whole sheet of paper seen in
// the side's own orientation (a landscape side is 3300 dots wide). A side
// that never got ink holds no dots at all, so blank sides cost nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "render/softfonts.h"

namespace orbidex::render {

struct PageImage {
  int width = 0;
  int height = 0;
  bool landscape = false;
  std::vector<std::uint8_t> bits;  // rows of RowBytes(), leftmost dot in the high bit; empty: blank

  int RowBytes() const { return (width + 7) / 8; }
  bool Blank() const { return bits.empty(); }
  bool Black(int x, int y) const;
};

PageImage BlankPage(int width, int height, bool landscape);

// Dots outside the sheet are dropped.
void FillBlack(PageImage& page, int x, int y, int width, int height);
// The glyph's top-left dot at (x, y).
void DrawGlyph(PageImage& page, const SoftGlyph& glyph, int x, int y);

// A landscape side as it lies on the sheet in the printer: turned a quarter
// counter-clockwise, its top edge along the paper's left edge.
PageImage TurnedOntoPortraitPaper(const PageImage& side);

}  // namespace orbidex::render
