// Downloaded bitmap softfonts as the printer keeps them: the font header of
// format 0 and characters of format 4, class 1 (uncompressed rows). Glyphs
// are kept upright, in the font's own orientation: a landscape font's
// bitmaps, stored a quarter turn counter-clockwise, are turned back when
// they arrive, so that drawing works in the logical page alone.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::render {

struct SoftGlyph {
  bool defined = false;
  int left = 0;  // dots from the reference point (on the baseline) to column 0
  int top = 0;   // dots from the reference point up to row 0
  int width = 0;
  int height = 0;
  int deltaXQuarterDots = 0;
  std::vector<std::uint8_t> rows;  // top row first, leftmost dot in the high bit

  int RowBytes() const { return (width + 7) / 8; }
};

struct Softfont {
  int fontType = 1;  // 0: codes 32-127, 1: also 160-255, 2: all but controls
  bool proportional = false;
  int orientation = 0;   // 0 portrait, 1 landscape
  double pitchDots = 0;  // the HMI the font brings when it is selected
  bool permanent = false;
  std::array<SoftGlyph, 256> glyphs;
};

// The fonts by ID.
using SoftfontStore = std::map<int, Softfont>;

// A font header command's data; false with the reason when the printer would
// refuse it.
bool ReadFontHeader(std::string_view data, Softfont& font, std::string& problem);

// A character command's data for a font of the given orientation; false with
// the reason when the glyph must be skipped.
bool ReadCharacter(std::string_view data, int fontOrientation, SoftGlyph& glyph,
                   std::string& problem);

// Whether the code prints in the font or is a control code.
bool PrintsInFont(const Softfont& font, unsigned char code);

}  // namespace orbidex::render
