/*
 * Keeps a printed side as packed dots, eight to a byte, and puts ink on it. BlankPage sets only
 * the size; the first dot of ink makes the drawing code allocate the rows, so empty bits mean a
 * blank side and must be tested before indexing. FillBlack and DrawGlyph cut their shapes to the
 * sheet and only add black, so the order of drawing does not matter.
 */
#include "render/page_image.h"

#include <algorithm>

namespace orbidex::render {

namespace {

// Must run before SetDot or any direct write to bits; on a page that already has its rows it does
// nothing.
void Allocate(PageImage& page) {
  if (page.bits.empty())
    page.bits.assign(
        static_cast<std::size_t>(page.RowBytes()) * static_cast<std::size_t>(page.height), 0);
}

// Checks no bounds: callers keep x and y on the sheet. For x = 10 it sets 0x20 in the row's second
// byte.
void SetDot(PageImage& page, int x, int y) {
  page.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.RowBytes()) +
            static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

}  // namespace

bool PageImage::Black(int x, int y) const {
  if (bits.empty() || x < 0 || y < 0 || x >= width || y >= height) return false;
  return (bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes()) +
               static_cast<std::size_t>(x / 8)] >>
          (7 - x % 8)) &
         1;
}

PageImage BlankPage(int width, int height, bool landscape) {
  PageImage page;
  page.width = width;
  page.height = height;
  page.landscape = landscape;
  return page;
}

void FillBlack(PageImage& page, int x, int y, int width, int height) {
  const int left = std::max(x, 0), right = std::min(x + width, page.width);
  const int top = std::max(y, 0), bottom = std::min(y + height, page.height);
  // Returning before Allocate keeps the page blank when no part of the rectangle lies on it.
  if (left >= right || top >= bottom) return;
  Allocate(page);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) SetDot(page, column, row);
}

void DrawGlyph(PageImage& page, const SoftGlyph& glyph, int x, int y) {
  const int rowBytes = glyph.RowBytes();
  for (int r = 0; r < glyph.height; ++r) {
    const int py = y + r;
    if (py < 0 || py >= page.height) continue;
    for (int b = 0; b < rowBytes; ++b) {
      std::uint8_t v = glyph.rows[static_cast<std::size_t>(r * rowBytes + b)];
      // Padding dots past the glyph's width are not part of it.
      if (b == rowBytes - 1 && glyph.width % 8)
        v &= static_cast<std::uint8_t>(0xFF00 >> (glyph.width % 8));
      if (!v) continue;
      Allocate(page);
      const int px = x + b * 8;
      std::uint8_t* row = page.bits.data() +
                          static_cast<std::size_t>(py) * static_cast<std::size_t>(page.RowBytes());
      if (px >= 0 && px + 8 <= page.width) {
        const int shift = px % 8;
        row[px / 8] |= static_cast<std::uint8_t>(v >> shift);
        // At px = 13 the shift is 5: three dots go into byte 1 and five into byte 2. The test
        // above ensures that this second byte is still in the row.
        if (shift) row[px / 8 + 1] |= static_cast<std::uint8_t>(v << (8 - shift));
      } else {
        for (int bit = 0; bit < 8; ++bit)
          if ((v >> (7 - bit)) & 1 && px + bit >= 0 && px + bit < page.width)
            SetDot(page, px + bit, py);
      }
    }
  }
}

PageImage TurnedOntoPortraitPaper(const PageImage& side) {
  PageImage out = BlankPage(side.height, side.width, false);
  if (side.Blank()) return out;
  Allocate(out);
  const int rowBytes = side.RowBytes();
  for (int y = 0; y < side.height; ++y)
    for (int b = 0; b < rowBytes; ++b) {
      const std::uint8_t v = side.bits[static_cast<std::size_t>(y * rowBytes + b)];
      if (!v) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = b * 8 + bit;
        // The dot (x, y) goes to (y, width - 1 - x), so the side's top right corner becomes the
        // paper's top left.
        if ((v >> (7 - bit)) & 1 && x < side.width) SetDot(out, y, side.width - 1 - x);
      }
    }
  return out;
}

}  // namespace orbidex::render
