// The PCL commands of a bitmap softfont download: the font header and one
// character command per code. The ID the font is stored under is not part
// of the file: the shell sends it before the file and makes the font
// permanent after it.
#pragma once

#include <string>
#include <string_view>

#include "tools/softfont/glyph_bitmap.h"
#include "tools/softfont/softfont_designs.h"

namespace orbidex::softfont {

struct SoftfontHeader {
  int fontType = 1;
  int baseline = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  Orientation orientation = Orientation::kPortrait;
  int symbolSet = 0;
  int pitchQuarterDots = 0;
  int heightQuarterDots = 0;
  int xHeightQuarterDots = 0;
  int underlineDistance = 0;  // dots from the baseline, negative below it
  int underlineThickness = 0;
  int textHeightQuarterDots = 0;
  int textWidthQuarterDots = 0;
  int firstCode = 0;
  int lastCode = 0;
  std::string_view name;  // up to 16 characters
};

// ESC ")s64W" and the 64-byte header, format 0.
std::string FontHeaderCommand(const SoftfontHeader& header);

// ESC "*c#E" for the code, then ESC "(s#W" with the 16-byte descriptor of
// format 4, class 1, and the rows of the bitmap. Empty when the glyph is too
// big for one command.
std::string CharacterCommand(int code, Orientation orientation, const GlyphBitmap& glyph,
                             int deltaXQuarterDots);

}  // namespace orbidex::softfont
