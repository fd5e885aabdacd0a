/*
 * Finds a softfont's character codes by its exact file name, and tests single codes against the
 * planner ranges.
 */
#include "print_layout/glyph_codes.h"

#include "print_layout/print_set_ups.h"

namespace orbidex {

namespace {

constexpr std::array<CodeRange, 5> kBookletCodes = {{
    kPlannerCodes[0],
    kPlannerCodes[1],
    kPlannerCodes[2],
    kPlannerCodes[3],
    {kApproximateCode, kDegreeCode},
}};
constexpr std::array<CodeRange, 1> kDocumentCodes = {{{32, 255}}};

}  // namespace

std::span<const CodeRange> SoftfontCodes(std::string_view fontFile) {
  // Must come before the loop: kPlannerSizes holds the booklet too, and would answer with
  // kPlannerCodes, without the degree sign.
  if (fontFile == kBookletSize.softfont) return kBookletCodes;
  if (fontFile == kDocumentSetUp.softfont) return kDocumentCodes;
  for (const PlannerSize& size : kPlannerSizes)
    if (fontFile == size.softfont) return kPlannerCodes;
  return {};
}

// Both ends of a range count: 177 and 179 pass, 178 between them does not.
bool IsPlannerCode(unsigned char code) {
  for (const CodeRange& range : kPlannerCodes)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

}  // namespace orbidex
