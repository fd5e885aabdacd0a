/*
 * Turns characters of two outline fonts into black and white dots through FreeType. Faces must be
 * opened first and must outlive its use by RasterText and RasterSymbol. Both look up the glyph
 * index, set the size on the shared face and hand over to Render, so each call sets its own size
 * again.
 */
#include "tools/softfont/glyph_rasterizer.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace orbidex::softfont {

namespace {

constexpr int kDotsPerInch = 300;

// FreeType takes sizes in 64ths: 12.5 becomes 800.
FT_F26Dot6 Fixed26(double value) { return static_cast<FT_F26Dot6>(std::lround(value * 64.0)); }

// Renders the loaded size of the face as black and white dots: the
// hinter's monochrome mode keeps stems whole at these small sizes.
bool Render(FT_Face face, FT_UInt index, RasterGlyph& out) {
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  out.bitmap = BlankBitmap(face->glyph->bitmap_left, face->glyph->bitmap_top, width, height);
  for (int r = 0; r < height; ++r) {
    // Rows are stepped by pitch, since FreeType may pad them beyond the bytes the width needs.
    const unsigned char* row = bitmap.buffer + r * bitmap.pitch;
    for (int c = 0; c < width; ++c)
      if (row[c / 8] & (0x80 >> (c % 8))) out.bitmap.Set(r, c);
  }
  out.advance = static_cast<double>(face->glyph->advance.x) / 64.0;
  return true;
}

}  // namespace

// The faces go before the library, which would otherwise free them itself. Null handles, as after
// an Open that stopped early, are skipped.
Faces::~Faces() {
  if (text) FT_Done_Face(text);
  if (symbols) FT_Done_Face(symbols);
  if (library_) FT_Done_FreeType(library_);
}

bool Faces::Open(const std::string& textPath, const std::string& symbolPath, std::string& error) {
  if (FT_Init_FreeType(&library_) != 0) {
    error = "FreeType cannot start";
    return false;
  }
  if (FT_New_Face(library_, textPath.c_str(), 0, &text) != 0) {
    error = "cannot read the font " + textPath;
    return false;
  }
  if (FT_New_Face(library_, symbolPath.c_str(), 0, &symbols) != 0) {
    error = "cannot read the font " + symbolPath;
    return false;
  }
  return true;
}

bool RasterText(const Faces& faces, char32_t codePoint, const SoftfontDesign& design,
                RasterGlyph& out) {
  for (FT_Face face : {faces.text, faces.symbols}) {
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the face lacks the character, so the next face is tried; a failure after this
    // point ends the search.
    if (index == 0) continue;
    // Only the horizontal size takes widthScale. At 300 dpi, 12 points make an em of 50 dots.
    if (FT_Set_Char_Size(face, Fixed26(design.pointSize * design.widthScale),
                         Fixed26(design.pointSize), kDotsPerInch, kDotsPerInch) != 0)
      return false;
    return Render(face, index, out);
  }
  return false;
}

bool RasterSymbol(const Faces& faces, char32_t codePoint, int maxWidth, int maxHeight,
                  RasterGlyph& out) {
  FT_Face face = faces.symbols;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0) return false;
  // Unscaled loading gives the outline in font units, so its box can be measured before a size is
  // chosen.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  const double width = static_cast<double>(box.xMax - box.xMin);
  const double height = static_cast<double>(box.yMax - box.yMin);
  if (width <= 0 || height <= 0) return false;
  // Dots per font unit; at 72 dpi a point is a dot.
  const double scale = std::min(maxWidth / width, maxHeight / height);
  // A zero width means the same as the height. With 2048 units to the em, a box of 1024 by 1536
  // units and a limit of 30 by 30 dots, the scale is 30 / 1536, the em 40 dots and the symbol 20
  // by 30.
  if (FT_Set_Char_Size(face, 0, Fixed26(scale * face->units_per_EM), 72, 72) != 0) return false;
  return Render(face, index, out);
}

}  // namespace orbidex::softfont
