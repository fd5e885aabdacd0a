// One softfont download made from its design: every code drawn into the
// cell, turned for a landscape font, and written as PCL.
#pragma once

#include <map>
#include <string>

#include "tools/softfont/glyph_cell.h"
#include "tools/softfont/glyph_rasterizer.h"
#include "tools/softfont/softfont_designs.h"

namespace orbidex::softfont {

struct BuiltSoftfont {
  GlyphCell cell;
  std::map<int, GlyphBitmap> glyphs;  // by code, portrait, within the cell
  std::string download;               // the file's bytes
};

// False with a message when a face lacks a character the design needs.
bool BuildSoftfont(const Faces& faces, const SoftfontDesign& design, BuiltSoftfont& out,
                   std::string& error);

}  // namespace orbidex::softfont
