/*
 * Decodes the data of softfont download commands into Softfont and SoftGlyph, and tells which
 * codes a font prints. Both readers check the block's length before they read a field, and they
 * write to the caller's object only once every check has passed, so a refused block leaves the old
 * font or glyph as it was. Landscape characters also go through TurnUpright before they are handed
 * over.
 */
#include "render/softfonts.h"

namespace orbidex::render {

namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kDescriptorSize = 16;
// Larger than any glyph at 300 dots per inch; a bigger one is damage.
constexpr int kLargestGlyphSide = 16384;

// The cast keeps bytes above 127 from turning negative. The index is not checked here; callers
// must know that the block is long enough.
int Ub(std::string_view d, std::size_t at) { return static_cast<unsigned char>(d[at]); }
// High byte first: 0x01 0x2C is 300. Si reads the same two bytes as signed, so 0xFF 0xFE is -2.
int Ui(std::string_view d, std::size_t at) { return (Ub(d, at) << 8) | Ub(d, at + 1); }
int Si(std::string_view d, std::size_t at) { return static_cast<std::int16_t>(Ui(d, at)); }

// Rows are padded to whole bytes. Column 10 is in byte 1 under the mask 0x20.
bool Dot(const std::vector<std::uint8_t>& rows, int rowBytes, int row, int column) {
  return (rows[static_cast<std::size_t>(row * rowBytes + column / 8)] >> (7 - column % 8)) & 1;
}

void SetDot(std::vector<std::uint8_t>& rows, int rowBytes, int row, int column) {
  rows[static_cast<std::size_t>(row * rowBytes + column / 8)] |=
      static_cast<std::uint8_t>(0x80 >> (column % 8));
}

// The landscape font's bitmap (the upright glyph turned counter-clockwise)
// turned back: the stored row counted from the bottom is the upright column,
// the stored column the upright row.
void TurnUpright(SoftGlyph& g) {
  SoftGlyph up;
  up.defined = true;
  up.deltaXQuarterDots = g.deltaXQuarterDots;
  up.width = g.height;
  up.height = g.width;
  // The last stored row becomes column 0, so the left edge is the stored top less height - 1: top
  // 1 and height 5 give -3.
  up.left = g.top - g.height + 1;
  up.top = -g.left;
  // RowBytes depends on the width, which must be set by now.
  up.rows.assign(static_cast<std::size_t>(up.RowBytes() * up.height), 0);
  const int storedBytes = g.RowBytes();
  // For a stored glyph 3 wide and 5 high, the dot at row 0, column 2 lands at row 2, column 4 of
  // the upright one.
  for (int r = 0; r < g.height; ++r)
    for (int c = 0; c < g.width; ++c)
      if (Dot(g.rows, storedBytes, r, c)) SetDot(up.rows, up.RowBytes(), c, g.height - 1 - r);
  g = std::move(up);
}

}  // namespace

bool ReadFontHeader(std::string_view d, Softfont& font, std::string& problem) {
  if (d.size() < kHeaderSize) {
    problem = "font header of " + std::to_string(d.size()) + " bytes, shorter than 64";
    return false;
  }
  if (Ub(d, 2) != 0) {
    problem = "font header of format " + std::to_string(Ub(d, 2)) + ", not a bitmap font";
    return false;
  }
  if (Ub(d, 3) > 2 || Ub(d, 12) > 1) {
    problem = "font header of an unknown font type or orientation";
    return false;
  }
  // Drops the glyphs and the permanent flag of a font that was held here before.
  font = Softfont{};
  font.fontType = Ub(d, 3);
  font.orientation = Ub(d, 12);
  // With 125 in bytes 16 and 17 and 128 in byte 40, the pitch is 125.5 quarter dots, or 31.375
  // dots.
  font.proportional = Ub(d, 13) != 0;
  // The pitch is in quarter dots; the extended pitch adds 1/256 of one.
  font.pitchDots = (Ui(d, 16) + Ub(d, 40) / 256.0) / 4.0;
  return true;
}

bool ReadCharacter(std::string_view d, int fontOrientation, SoftGlyph& glyph,
                   std::string& problem) {
  if (d.size() < kDescriptorSize) {
    problem = "character descriptor of " + std::to_string(d.size()) + " bytes, shorter than 16";
    return false;
  }
  if (Ub(d, 0) != 4) {
    problem = "character of format " + std::to_string(Ub(d, 0)) + ", not a bitmap character";
    return false;
  }
  if (Ub(d, 1) != 0) {
    problem = "character continuation block, which the package's fonts never need";
    return false;
  }
  if (Ub(d, 3) != 1) {
    problem = "character of class " + std::to_string(Ub(d, 3)) + ", not uncompressed rows";
    return false;
  }
  if (Ub(d, 4) != fontOrientation) {
    problem = "character whose orientation differs from its font's";
    return false;
  }
  // Byte 2 gives the descriptor's length after its first two bytes: 14 puts the rows at byte 16.
  const std::size_t dataStart = 2 + static_cast<std::size_t>(Ub(d, 2));
  SoftGlyph g;
  g.defined = true;
  g.left = Si(d, 6);
  g.top = Si(d, 8);
  g.width = Ui(d, 10);
  g.height = Ui(d, 12);
  g.deltaXQuarterDots = Si(d, 14);
  // A shorter descriptor would make the rows overlap the fields just read.
  if (static_cast<std::size_t>(Ub(d, 2)) < kDescriptorSize - 2 || g.width > kLargestGlyphSide ||
      g.height > kLargestGlyphSide) {
    problem = "character descriptor with impossible sizes";
    return false;
  }
  const std::size_t needed =
      static_cast<std::size_t>(g.RowBytes()) * static_cast<std::size_t>(g.height);
  // The comparison comes first because the unsigned difference would wrap to a huge number if the
  // descriptor claimed to reach past the data.
  const std::size_t has = d.size() > dataStart ? d.size() - dataStart : 0;
  if (needed > has) {
    problem = "character of " + std::to_string(g.width) + " x " + std::to_string(g.height) +
              " dots needs " + std::to_string(needed) + " bytes of rows but has " +
              std::to_string(has);
    return false;
  }
  // Bytes after the last row are ignored.
  g.rows.assign(d.begin() + static_cast<std::ptrdiff_t>(dataStart),
                d.begin() + static_cast<std::ptrdiff_t>(dataStart + needed));
  if (fontOrientation == 1) TurnUpright(g);
  glyph = std::move(g);
  return true;
}

bool PrintsInFont(const Softfont& font, unsigned char code) {
  switch (font.fontType) {
    case 0: return code >= 32 && code <= 127;
    case 1: return (code >= 32 && code <= 127) || code >= 160;
    // Type 2 leaves out only 0, 7 to 15 and 27.
    default: return code != 0 && code != 27 && (code < 7 || code > 15);
  }
}

}  // namespace orbidex::render
