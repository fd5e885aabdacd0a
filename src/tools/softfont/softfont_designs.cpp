#include "tools/softfont/softfont_designs.h"

#include <array>

namespace orbidex::softfont {

namespace {

// What the planner pages print: ASCII, the body glyphs, the box characters,
// the sign glyphs followed by the aspect glyphs, and the tilde-like 247.
constexpr std::array<CodeRange, 5> kPlannerCodes = {
    {{32, 126}, {168, 177}, {179, 218}, {224, 240}, {247, 247}}};
// The booklet font also sets the natal chart pages, which write degrees.
constexpr std::array<CodeRange, 5> kBookletCodes = {
    {{32, 126}, {168, 177}, {179, 218}, {224, 240}, {247, 248}}};
// The documentation font carries all of code page 437 above the controls, so
// any help text written in it prints.
constexpr std::array<CodeRange, 1> kDocumentCodes = {{{32, 255}}};

constexpr double Vmi(double fortyEighths) { return fortyEighths * 300.0 / 48.0; }

// Pitches follow the column margins of the set-ups: a booklet page at columns
// 5 and 77 of a landscape line with the fold at 1580 dots centres the fold
// at 24 dots a column (12.5 per inch); pocket and wallet pages at columns 21
// and 82 with the fold at 1224 dots centre it at 16 dots (18.75 per inch).
// The documentation shares the booklet's 12.5 per inch: 80 columns from
// column 15 end 120 dots inside the portrait page.
constexpr std::array<SoftfontDesign, 4> kSoftfonts = {{
    {"ZODIAC.07L", Orientation::kLandscape, 24, Vmi(5.01), 7.0, 1.2, GlyphSet::kZodiac, 1,
     kBookletCodes},
    {"ZODIAC.05P", Orientation::kPortrait, 16, Vmi(3.692), 5.0, 1.15, GlyphSet::kZodiac, 1,
     kPlannerCodes},
    {"ZODIAC.04P", Orientation::kPortrait, 16, Vmi(3.2), 4.0, 1.25, GlyphSet::kZodiac, 1,
     kPlannerCodes},
    {"ZODIAC.07P", Orientation::kPortrait, 24, Vmi(5.8), 7.0, 1.2, GlyphSet::kCodePage437, 2,
     kDocumentCodes},
}};

}  // namespace

std::span<const SoftfontDesign> PackageSoftfonts() { return kSoftfonts; }

}  // namespace orbidex::softfont
