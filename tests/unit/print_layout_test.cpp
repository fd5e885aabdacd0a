// The print contract: the sheets' page order, the planner file's size as
// the builder writes it and the listings show it, the glyph codes and the
// fonts that carry them, and what a page set-up tells its softfont.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "print_layout/glyph_codes.h"
#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"
#include "support/headless.h"
#include "support/print_fixtures.h"

namespace orbidex {
namespace {

TEST(PrintLayout, SheetsCarryTheBookletsPagesInFoldingOrder) {
  // A multiset keeps duplicates, so a page printed on two sheets shows up as a count of 2; a plain
  // set would hide it.
  std::multiset<int> printed;
  for (const test::SheetRow& row : test::kBookletSheets) {
    EXPECT_EQ(PagesOnSheet(kSideA, row.sheet), (SheetPages{row.leftA, row.rightA}))
        << "sheet " << row.sheet;
    EXPECT_EQ(PagesOnSheet(kSideB, row.sheet), (SheetPages{row.leftB, row.rightB}))
        << "sheet " << row.sheet;
    for (int page : {row.leftA, row.rightA, row.leftB, row.rightB}) printed.insert(page);
  }
  ASSERT_EQ(kPlannerSheets, static_cast<int>(test::kBookletSheets.size()));
  // With the total equal to kPlannerPages and each page from 1 up counted once, there is no room
  // left for a page number outside the range.
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(kPlannerPages));
  for (int page = 1; page <= kPlannerPages; ++page)
    EXPECT_EQ(printed.count(page), 1u) << "page " << page;
}

TEST(PrintLayout, PlannerSizeIsTheSamplePlannersAndAsListingsWriteIt) {
  const std::string sample =
      test::ReadWholeHostFile(std::string(ORBIDEX_PACKAGE_DIR) + "/SAMPLE.B07");
  ASSERT_FALSE(sample.empty()) << "the build puts SAMPLE.B07 in the package";
  EXPECT_EQ(sample.size(), kPlannerFileBytes);
  // The variable end lies one past a record, so the two bytes before it are the record's CR LF.
  // ASSERT stops at the first bad record, as one shifted byte would make the later ones fail too.
  for (std::size_t end = kPlannerRecordBytes; end <= sample.size(); end += kPlannerRecordBytes)
    ASSERT_EQ(sample.substr(end - 2, 2), "\r\n") << "record ending at byte " << end;
  EXPECT_EQ(PlannerFileSizeText(), "307840");
  EXPECT_EQ(PlannerFileSizeGrouped(), "307,840");
}

// Bodies and aspects count from 0 but signs from 1. Sign 12 is code 235 and aspect 0 follows
// directly at 236, so an index off by one would run into the neighbouring group.
TEST(PrintLayout, GlyphCodesOfBodiesSignsAndAspects) {
  struct Case {
    char glyph;
    int code;
  };
  for (const Case& c : {Case{BodyGlyph(0), 168}, Case{BodyGlyph(1), 169}, Case{BodyGlyph(9), 177},
                        Case{SignGlyph(1), 224}, Case{SignGlyph(12), 235},
                        Case{AspectGlyph(0), 236}, Case{AspectGlyph(4), 240}})
    EXPECT_EQ(static_cast<unsigned char>(c.glyph), c.code);
}

// Every glyph a planner page or chart page prints is in every font it may
// be printed with, and nothing beside the planner codes passes as one.
TEST(PrintLayout, EveryPlannerFontCarriesEveryGlyph) {
  // The codes are kept as ints in 0..255. The mask is needed where char is signed: 224 would
  // otherwise go in as -32 and match no font range.
  std::set<int> glyphs;
  for (int body = 0; body < kBodyGlyphs; ++body) glyphs.insert(BodyGlyph(body) & 0xFF);
  for (int sign = 1; sign <= kSignGlyphs; ++sign) glyphs.insert(SignGlyph(sign) & 0xFF);
  for (int aspect = 0; aspect < kAspectGlyphs; ++aspect) glyphs.insert(AspectGlyph(aspect) & 0xFF);
  for (int quarter = 0; quarter < kPhaseGlyphs; ++quarter)
    glyphs.insert(PhaseGlyph(quarter) & 0xFF);
  glyphs.insert(kNodeGlyph);
  glyphs.insert(kApproximateCode);
  // Both ends of a range belong to it. A font without ranges carries nothing, so an unknown font
  // name fails the check for each glyph.
  const auto carries = [](std::string_view font, int code) {
    for (const CodeRange& range : SoftfontCodes(font))
      if (code >= range.first && code <= range.last) return true;
    return false;
  };
  for (const PlannerSize& size : kPlannerSizes)
    for (int code : glyphs) {
      EXPECT_TRUE(carries(size.softfont, code)) << size.softfont << " lacks code " << code;
      EXPECT_TRUE(IsPlannerCode(static_cast<unsigned char>(code))) << code;
    }
  // The degree code is asked of the booklet's font alone, and the list below shows that it does
  // not count as a planner code.
  EXPECT_TRUE(carries(kBookletSize.softfont, kDegreeCode));
  // Several of these are close neighbours: 167 lies just below the first body code 168, and 223
  // just below the first sign code 224.
  for (int code : {31, 127, 167, 178, 219, 223, 246, kDegreeCode, 255})
    EXPECT_FALSE(IsPlannerCode(static_cast<unsigned char>(code))) << code;
  // An unknown font name gives an empty list, not an error.
  EXPECT_TRUE(SoftfontCodes("ZODIAC.XXX").empty());
}

TEST(PrintLayout, PageSetUpsGiveTheirFontsOrientationAndLineSpacing) {
  struct Case {
    std::string_view setUp;
    bool landscape;
    // Compared exactly, so the function must return the very double that the literal stands for,
    // not merely one close to it.
    double fortyEighths;
  };
  for (const Case& c :
       {Case{kPlannerSizes[0].pageSetUp, true, 5.01},
        Case{kPlannerSizes[1].pageSetUp, false, 3.692},
        Case{kPlannerSizes[2].pageSetUp, false, 3.2}, Case{kDocumentSetUp.pageSetUp, false, 5.8}}) {
    EXPECT_EQ(IsLandscape(c.setUp), c.landscape) << c.setUp.substr(1);
    EXPECT_EQ(LineSpacing48ths(c.setUp), c.fortyEighths) << c.setUp.substr(1);
  }
}

}  // namespace
}  // namespace orbidex
