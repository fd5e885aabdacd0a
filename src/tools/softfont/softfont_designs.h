// The package's four softfonts: which page set-up each serves, its pitch,
// line spacing, body size and the codes it carries.
#pragma once

#include <span>
#include <string_view>

#include "print_layout/glyph_codes.h"

namespace orbidex::softfont {

enum class Orientation { kPortrait = 0, kLandscape = 1 };

// What the upper codes of a font show: the planner fonts put the astrological
// symbols where code page 437 has letters the pages never print.
enum class GlyphSet { kZodiac, kCodePage437 };

struct SoftfontDesign {
  std::string_view fileName;
  Orientation orientation;
  int pitchDots;      // 300 dpi dots per character
  double lineDots;    // the page set-up's line spacing in dots
  double pointSize;   // body of the text face
  double widthScale;  // text face widened to fill the pitch
  GlyphSet glyphSet;
  int fontType;  // 1: codes 32-127 and 160-255 print, 2: 128-159 as well
  std::span<const CodeRange> codes;
};

std::span<const SoftfontDesign> PackageSoftfonts();

}  // namespace orbidex::softfont
