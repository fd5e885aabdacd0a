#include "tools/softfont/softfont_designs.h"

#include <array>

#include "print_layout/print_set_ups.h"

namespace orbidex::softfont {

namespace {

constexpr double Dots(double fortyEighths) { return fortyEighths * 300.0 / 48.0; }

// A font made for the page set-up it is printed in: its orientation and
// line spacing come from there, its pitch from the set-up's columns, and its
// codes from what is printed in it.
constexpr SoftfontDesign Design(std::string_view fileName, std::string_view pageSetUp,
                                int pitchDots, double pointSize, double widthScale,
                                GlyphSet glyphSet, int fontType) {
  return {fileName,  IsLandscape(pageSetUp) ? Orientation::kLandscape : Orientation::kPortrait,
          pitchDots, Dots(LineSpacing48ths(pageSetUp)),
          pointSize, widthScale,
          glyphSet,  fontType,
          {}};
}

constexpr SoftfontDesign PlannerDesign(const PlannerSize& size, double pointSize,
                                       double widthScale) {
  return Design(size.softfont, size.pageSetUp, size.pitchDots, pointSize, widthScale,
                GlyphSet::kZodiac, 1);
}

const std::array<SoftfontDesign, 4> kSoftfonts = [] {
  std::array<SoftfontDesign, 4> fonts = {{
      PlannerDesign(kPlannerSizes[0], 7.0, 1.2),
      PlannerDesign(kPlannerSizes[1], 5.0, 1.15),
      PlannerDesign(kPlannerSizes[2], 4.0, 1.25),
      Design(kDocumentSetUp.softfont, kDocumentSetUp.pageSetUp, kDocumentSetUp.pitchDots, 7.0, 1.2,
             GlyphSet::kCodePage437, 2),
  }};
  for (SoftfontDesign& font : fonts) font.codes = SoftfontCodes(font.fileName);
  return fonts;
}();

}  // namespace

std::span<const SoftfontDesign> PackageSoftfonts() { return kSoftfonts; }

}  // namespace orbidex::softfont
