// The characters drawn dot by dot instead of taken from a face: box lines
// that must meet their neighbours exactly across the cell edges, the blocks
// and the shades.
#pragma once

#include "tools/softfont/glyph_cell.h"

namespace orbidex::softfont {

// Box characters 179-218 of code page 437.
GlyphBitmap BoxGlyph(int code, const GlyphCell& cell);

// Blocks 219-223: full, lower half, left half, right half, upper half.
GlyphBitmap BlockGlyph(int code, const GlyphCell& cell);

// Shades 176-178: a quarter, a half and three quarters of the dots black.
GlyphBitmap ShadeGlyph(int code, const GlyphCell& cell);

}  // namespace orbidex::softfont
