// Which picture stands at each character code of a softfont.
#pragma once

#include "tools/softfont/softfont_designs.h"

namespace orbidex::softfont {

enum class GlyphKind {
  kBlank,   // the space and the no-break space
  kText,    // a character of the text face
  kSymbol,  // an astrological symbol, fitted into the cell
  kBox,     // a line-drawing character, drawn to meet its neighbours
  kBlock,   // a full or half block
  kShade,   // a dot pattern
};

struct GlyphSource {
  GlyphKind kind;
  char32_t codePoint;  // the Unicode character it shows
};

GlyphSource GlyphSourceOf(GlyphSet set, int code);

}  // namespace orbidex::softfont
