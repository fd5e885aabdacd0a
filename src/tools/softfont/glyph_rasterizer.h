// FreeType draws the text and symbol characters of the softfonts from the
// free outline fonts: one face for text, one for the astrological symbols
// and for what the text face lacks.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "tools/softfont/glyph_bitmap.h"
#include "tools/softfont/softfont_designs.h"

namespace orbidex::softfont {

class Faces {
 public:
  Faces() = default;
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;
  ~Faces();

  bool Open(const std::string& textPath, const std::string& symbolPath, std::string& error);

  FT_Face text = nullptr;
  FT_Face symbols = nullptr;

 private:
  FT_Library library_ = nullptr;
};

// A character as FreeType draws it: offsets from the pen origin on the
// baseline, and the distance the pen moves on, in dots.
struct RasterGlyph {
  GlyphBitmap bitmap;
  double advance = 0;
};

// The character at the design's body size and width, from the text face or
// else the symbol face. False when neither has it.
bool RasterText(const Faces& faces, char32_t codePoint, const SoftfontDesign& design,
                RasterGlyph& out);

// The symbol scaled to fill a box of the given size, keeping its shape.
bool RasterSymbol(const Faces& faces, char32_t codePoint, int maxWidth, int maxHeight,
                  RasterGlyph& out);

}  // namespace orbidex::softfont
