#include "tools/softfont/code_glyphs.h"

#include <array>

#include "platform/cp437.h"

namespace orbidex::softfont {

namespace {

// Codes 168-177: Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus,
// Neptune, Pluto. Codes 224-235: Aries to Pisces. Codes 236-240: the
// conjunction, sextile, square, trine and opposition; the faces have no
// sextile sign of its own, so the six-armed asterisk operator stands in.
constexpr std::array<char32_t, 10> kBodySymbols = {U'☉', U'☽', U'☿', U'♀', U'♂',
                                                   U'♃', U'♄', U'♅', U'♆', U'♇'};
constexpr char32_t kAries = U'♈';
constexpr std::array<char32_t, 5> kAspectSymbols = {U'☌', U'∗', U'□', U'△', U'☍'};

}  // namespace

GlyphSource GlyphSourceOf(GlyphSet set, int code) {
  const char32_t shown = kCp437Glyphs[static_cast<std::size_t>(code & 0xFF)];
  if (set == GlyphSet::kZodiac) {
    if (code >= 168 && code <= 177)
      return {GlyphKind::kSymbol, kBodySymbols[static_cast<std::size_t>(code - 168)]};
    if (code >= 224 && code <= 235)
      return {GlyphKind::kSymbol, kAries + static_cast<char32_t>(code - 224)};
    if (code >= 236 && code <= 240)
      return {GlyphKind::kSymbol, kAspectSymbols[static_cast<std::size_t>(code - 236)]};
  } else {
    if (code >= 176 && code <= 178) return {GlyphKind::kShade, shown};
    if (code >= 219 && code <= 223) return {GlyphKind::kBlock, shown};
  }
  if (code == 32 || code == 255) return {GlyphKind::kBlank, shown};
  if (code >= 179 && code <= 218) return {GlyphKind::kBox, shown};
  return {GlyphKind::kText, shown};
}

}  // namespace orbidex::softfont
