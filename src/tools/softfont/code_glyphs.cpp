#include "tools/softfont/code_glyphs.h"

#include <array>

#include "platform/cp437.h"
#include "print_layout/glyph_codes.h"

namespace orbidex::softfont {

namespace {

// The bodies Sun to Pluto, the signs from Aries on, and the conjunction,
// sextile, square, trine and opposition; the faces have no sextile sign of
// its own, so the six-armed asterisk operator stands in.
constexpr std::array<char32_t, kBodyGlyphs> kBodySymbols = {U'☉', U'☽', U'☿', U'♀', U'♂',
                                                            U'♃', U'♄', U'♅', U'♆', U'♇'};
constexpr char32_t kAries = U'♈';
constexpr std::array<char32_t, kAspectGlyphs> kAspectSymbols = {U'☌', U'∗', U'□', U'△', U'☍'};
// The quarters as the disc looks: dark at new Moon, the right half lit at
// first quarter, all lit at full, the left half at last quarter.
constexpr std::array<char32_t, kPhaseGlyphs> kPhaseSymbols = {U'●', U'◐', U'○', U'◑'};
constexpr char32_t kNodeSymbol = U'☊';

// The index of code within the count glyphs from first, or -1.
constexpr int IndexIn(int code, int first, int count) {
  return code >= first && code < first + count ? code - first : -1;
}

}  // namespace

GlyphSource GlyphSourceOf(GlyphSet set, int code) {
  const char32_t shown = kCp437Glyphs[static_cast<std::size_t>(code & 0xFF)];
  if (set == GlyphSet::kZodiac) {
    if (const int body = IndexIn(code, kFirstBodyGlyph, kBodyGlyphs); body >= 0)
      return {GlyphKind::kSymbol, kBodySymbols[static_cast<std::size_t>(body)]};
    if (const int sign = IndexIn(code, kFirstSignGlyph, kSignGlyphs); sign >= 0)
      return {GlyphKind::kSymbol, kAries + static_cast<char32_t>(sign)};
    if (const int aspect = IndexIn(code, kFirstAspectGlyph, kAspectGlyphs); aspect >= 0)
      return {GlyphKind::kSymbol, kAspectSymbols[static_cast<std::size_t>(aspect)]};
    if (const int quarter = IndexIn(code, kFirstPhaseGlyph, kPhaseGlyphs); quarter >= 0)
      return {GlyphKind::kSymbol, kPhaseSymbols[static_cast<std::size_t>(quarter)]};
    if (code == kNodeGlyph) return {GlyphKind::kSymbol, kNodeSymbol};
  } else {
    if (code >= 176 && code <= 178) return {GlyphKind::kShade, shown};
    if (code >= 219 && code <= 223) return {GlyphKind::kBlock, shown};
  }
  if (code == 32 || code == 255) return {GlyphKind::kBlank, shown};
  if (code >= kFirstBoxCode && code <= kLastBoxCode) return {GlyphKind::kBox, shown};
  return {GlyphKind::kText, shown};
}

}  // namespace orbidex::softfont
