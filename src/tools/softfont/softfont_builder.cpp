/*
 * Measures a character cell from the text face, draws each code of a design into it, and joins the
 * font header and the character commands into one download. FitCell must run first, because
 * DrawGlyph works from the cell it measures. The header is made only after the glyphs are drawn,
 * since its x-height is read from the drawn 'x'. Glyphs stay portrait in the map; only the copy
 * that is written is turned. The first failure ends the build with a message and leaves the result
 * partly filled.
 */
#include "tools/softfont/softfont_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/softfont/code_glyphs.h"
#include "tools/softfont/drawn_glyphs.h"
#include "tools/softfont/pcl_softfont_writer.h"

namespace orbidex::softfont {

namespace {

// The code page 437 layout (PC-8) that the codes follow.
constexpr int kSymbolSetPc8 = 10 * 32 + ('U' - 64);

// Code 65 gives "code 65 (U+0041)"; the longest possible result is 29 characters, so the buffer
// never cuts it.
std::string CodeText(int code, char32_t codePoint) {
  char text[40];
  std::snprintf(text, sizeof text, "code %d (U+%04X)", code, static_cast<unsigned>(codePoint));
  return text;
}

// The baseline sits so that the ASCII characters' ink, from the tallest
// ascender to the deepest descender, is centred in the line.
bool FitCell(const Faces& faces, const SoftfontDesign& design, GlyphCell& cell,
             std::string& error) {
  cell.width = design.pitchDots;
  // Rounded up so that the cell covers a fractional line: 37.5 dots give 38 rows.
  cell.height = static_cast<int>(std::ceil(design.lineDots));
  int ascent = 0, descent = 0;
  // All printable ASCII is measured, even codes the design does not carry, so one missing
  // character fails the font.
  for (int code = 33; code <= 126; ++code) {
    RasterGlyph g;
    if (!RasterText(faces, static_cast<char32_t>(code), design, g)) {
      error = "the text face lacks " + CodeText(code, static_cast<char32_t>(code));
      return false;
    }
    ascent = std::max(ascent, g.bitmap.top);
    // The top counts rows above the baseline: a bitmap 26 high with top 20 reaches 6 below it.
    descent = std::max(descent, g.bitmap.height - g.bitmap.top);
    // The bar's inked width sets the line thickness, at least one dot so that lines cannot vanish.
    if (code == '|') cell.stroke = std::max(1, Trimmed(g.bitmap).width);
    if (code == 'H') cell.capHeight = g.bitmap.top;
  }
  // Past this check the spare rows shared out below cannot be negative.
  if (ascent + descent > cell.height) {
    error = std::string(design.fileName) + ": the body is taller than the line";
    return false;
  }
  // With ascent 22, descent 6 and height 38, the 10 spare rows split evenly and the baseline is
  // 27; an odd spare row goes below.
  cell.baseline = ascent + (cell.height - ascent - descent) / 2;
  cell.doubleGap = std::max(cell.stroke, cell.width / 8);
  return true;
}

// A break leads to the shared message at the end, so a case that succeeds must return.
bool DrawGlyph(const Faces& faces, const SoftfontDesign& design, const GlyphCell& cell, int code,
               GlyphBitmap& out, std::string& error) {
  const GlyphSource source = GlyphSourceOf(design.glyphSet, code);
  switch (source.kind) {
    case GlyphKind::kBlank: out = WholeCell(cell); return true;
    case GlyphKind::kBox: out = BoxGlyph(code, cell); return true;
    case GlyphKind::kBlock: out = BlockGlyph(code, cell); return true;
    case GlyphKind::kShade: out = ShadeGlyph(code, cell); return true;
    case GlyphKind::kText: {
      RasterGlyph g;
      if (!RasterText(faces, source.codePoint, design, g)) break;
      // Centres the advance width, not the ink, which keeps the face's own side bearings.
      const int penX = static_cast<int>(std::lround((cell.width - g.advance) / 2));
      out = PlacedInCell(g.bitmap, penX, cell);
      return true;
    }
    case GlyphKind::kSymbol: {
      // As wide as the pitch allows with a dot of white either side, and a
      // little taller than a capital, centred on the capitals' middle.
      const int maxHeight = std::min(cell.height - 2, cell.capHeight * 6 / 5);
      RasterGlyph g;
      if (!RasterSymbol(faces, source.codePoint, cell.width - 2, maxHeight, g)) break;
      const GlyphBitmap ink = Trimmed(g.bitmap);
      GlyphBitmap centred = ink;
      centred.left = 0;
      // Capitals 20 high and ink 24 high give top 22: two rows above the capitals and two below
      // the baseline.
      centred.top = (cell.capHeight + ink.height + 1) / 2;
      out = PlacedInCell(centred, (cell.width - ink.width) / 2, cell);
      return true;
    }
  }
  error = std::string(design.fileName) + ": no face has " + CodeText(code, source.codePoint);
  return false;
}

// Needs at least one code range, in ascending order, and the glyphs already drawn.
SoftfontHeader HeaderOf(const SoftfontDesign& design, const GlyphCell& cell,
                        const BuiltSoftfont& font) {
  SoftfontHeader h;
  h.fontType = design.fontType;
  h.baseline = cell.baseline;
  h.cellWidth = cell.width;
  h.cellHeight = cell.height;
  h.orientation = design.orientation;
  h.symbolSet = kSymbolSetPc8;
  h.pitchQuarterDots = design.pitchDots * 4;
  // Points become quarter dots at 300 dpi: 7 points are 116.67, stored as 117.
  h.heightQuarterDots = static_cast<int>(std::lround(design.pointSize * 300.0 / 72.0 * 4.0));
  const auto x = font.glyphs.find('x');
  h.xHeightQuarterDots = x == font.glyphs.end() ? 0 : Trimmed(x->second).top * 4;
  const int descent = cell.height - cell.baseline;
  // Halfway down the space under the baseline, at least one dot: 11 rows give -5.
  h.underlineDistance = -std::max(1, descent / 2);
  h.underlineThickness = cell.stroke;
  // Taken from the unrounded spacing, so 37.5 dots stay exact as 150 quarter dots.
  h.textHeightQuarterDots = static_cast<int>(std::lround(design.lineDots * 4.0));
  h.textWidthQuarterDots = design.pitchDots * 4;
  h.firstCode = design.codes.front().first;
  h.lastCode = design.codes.back().last;
  h.name = design.fileName;
  return h;
}

}  // namespace

bool BuildSoftfont(const Faces& faces, const SoftfontDesign& design, BuiltSoftfont& out,
                   std::string& error) {
  out = {};
  if (!FitCell(faces, design, out.cell, error)) return false;
  for (const CodeRange& range : design.codes)
    for (int code = range.first; code <= range.last; ++code) {
      GlyphBitmap glyph;
      if (!DrawGlyph(faces, design, out.cell, code, glyph, error)) return false;
      out.glyphs[code] = glyph;
    }
  out.download = FontHeaderCommand(HeaderOf(design, out.cell, out));
  for (const auto& [code, glyph] : out.glyphs) {
    // Only the ink is stored; the fixed pitch passed as the advance keeps the spacing.
    const GlyphBitmap ink = Trimmed(glyph);
    const GlyphBitmap stored =
        design.orientation == Orientation::kLandscape ? RotatedForLandscape(ink) : ink;
    const std::string command =
        CharacterCommand(code, design.orientation, stored, design.pitchDots * 4);
    // An empty command is how CharacterCommand reports a glyph beyond its size limit.
    if (command.empty()) {
      error = std::string(design.fileName) + ": code " + std::to_string(code) + " is too big";
      return false;
    }
    out.download += command;
  }
  return true;
}

}  // namespace orbidex::softfont
