// Where the dots land: each stream is printed and its ink held against the
// place PCL puts it on letter paper at 300 dots per inch (logical page 75
// dots in from the paper's left edge in portrait, 60 in landscape; rows and
// columns of the VMI and HMI in force; baselines 0.75 VMI below the top of
// their line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "print_layout/glyph_codes.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

// Line spacings in dots as the printer keeps them: 1/48 inches come to whole
// 1/7200 inches, 24 of them a dot.
constexpr double kVmiBooklet = 752.0 / 24;  // 5.01/48 inch
constexpr double kVmiPocket = 554.0 / 24;   // 3.692/48 inch

struct GlyphCase {
  const char* name;
  int orientation;     // of the font and of the page
  const char* setUp;   // sent after the font is selected
  double x, baseline;  // logical page dots where the cursor stands for "A"
};

const GlyphCase kGlyphCases[] = {
    {"PortraitColumnsRows", 0, "\033&a10c3R", 10 * 24, 150 + 0.75 * 50 + 3 * 50},
    {"PortraitDots", 0, "\033*p300x400Y", 300, 150 + 400},
    {"PortraitRowsAtPocketSpacing", 0, "\033&l0o6d3e3.692C\033(1X\033&a21c2R", 21 * 24,
     150 + 2.75 * kVmiPocket},
    {"LandscapeColumnsRows", 1, "\033&l1o6d1e5.01C\033(1X\033&a10c3R", 10 * 24,
     50 + 3.75 * kVmiBooklet},
    {"LandscapeDots", 1, "\033&l1o6d1e5.01C\033(1X\033*p1580x18Y", 1580, 50 + 18},
};

class GlyphAtCursor : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphAtCursor, BitmapLiesAtTheCursorDot) {
  const GlyphCase& c = GetParam();
  const PrintedStream printed = Print(TestFontDownload(c.orientation) + c.setUp + "A\f");
  ASSERT_TRUE(printed.problems.kinds.empty()) << ProblemLines(printed.problems).front();
  ASSERT_EQ(printed.sides.size(), 1u);
  const PageImage& side = printed.sides[0];
  // Landscape runs along the paper's long edge.
  EXPECT_EQ(side.width, c.orientation ? 3300 : 2550);
  EXPECT_EQ(side.height, c.orientation ? 2550 : 3300);
  const double paperX = (c.orientation ? 60 : 75) + c.x + kTestGlyph.left;
  const double paperY = c.baseline - kTestGlyph.top;
  const InkBox ink = InkOf(side);
  EXPECT_LE(std::abs(ink.left - paperX), 0.5) << ink.left << " for " << paperX;
  EXPECT_LE(std::abs(ink.top - paperY), 0.5) << ink.top << " for " << paperY;
  // Upright and unmirrored, every dot and no other.
  EXPECT_EQ(DotsOf(side), kTestGlyph.Dots());
  for (int r = 0; r < kTestGlyph.Height(); ++r)
    for (int col = 0; col < kTestGlyph.Width(); ++col)
      EXPECT_EQ(side.Black(ink.left + col, ink.top + r), kTestGlyph.At(r, col)) << r << "," << col;
}

INSTANTIATE_TEST_SUITE_P(Render, GlyphAtCursor, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The sizes of the planner job as the shell sends them.
struct SheetCase {
  char letter;
  const char* font;
  int offsetX;    // of the logical page on the paper
  int pitch;      // dots a column of the size's font
  double vmi;     // dots a line
  int topMargin;  // dots: one line (booklet) or three (pocket, wallet) at 6 lines per inch
  int leftColumn, rightColumn, foldX, foldHeight;
};

const SheetCase kSheets[] = {
    {'B', "ZODIAC.07L", 60, 24, kVmiBooklet, 50, 5, 77, 1580, 2310},
    {'P', "ZODIAC.05P", 75, 16, kVmiPocket, 150, 21, 82, 1224, 1710},
    {'W', "ZODIAC.04P", 75, 16, 3.2 * 300 / 48, 150, 21, 82, 1224, 1470},
};

class PlannerSheet : public ::testing::TestWithParam<SheetCase> {
 protected:
  std::string Start() const {
    const PlannerSize& size = *PlannerSizeOf(GetParam().letter);
    return SoftfontDownload(PackageFile(GetParam().font)) + std::string(size.pageSetUp) +
           std::string(kSelectSoftfont);
  }
  const PlannerSize& Size() const { return *PlannerSizeOf(GetParam().letter); }
};

// "─" (196) fills its cell from edge to edge.
const std::string kRule(50, static_cast<char>(196));

TEST_P(PlannerSheet, LeftMarginIsColumnsOfTheFontsPitch) {
  const SheetCase& c = GetParam();
  for (const auto& [position, column] :
       {std::pair{Size().leftPage, c.leftColumn}, std::pair{Size().rightPage, c.rightColumn}}) {
    const PrintedStream printed =
        Print(Start() + std::string(position) + kRule + "\r\n" + kRule.substr(0, 1) + "\f");
    ASSERT_EQ(printed.sides.size(), 1u);
    const PageImage& side = printed.sides[0];
    const InkBox all = InkOf(side);
    const int first = c.offsetX + column * c.pitch;
    EXPECT_EQ(all.left, first) << "column " << column;
    EXPECT_EQ(all.right, first + 50 * c.pitch - 1);
    // After CR the second line starts at the margin again.
    const InkBox second = InkOf(side, 0, first + c.pitch);
    EXPECT_GT(second.bottom - all.top, c.vmi - 2);
  }
}

TEST_P(PlannerSheet, SeventyFourLinesStepByTheVmiOnOneSide) {
  const SheetCase& c = GetParam();
  std::string page = std::string(Size().leftPage);
  for (int line = 0; line < kPlannerPageLines; ++line) page += kRule.substr(0, 1) + "\r\n";
  const PrintedStream printed = Print(Start() + page + "\f");
  ASSERT_EQ(printed.sides.size(), 1u);
  const PageImage& side = printed.sides[0];
  const int x = c.offsetX + c.leftColumn * c.pitch + c.pitch / 2;
  std::vector<int> strokes;  // the first row of each line's stroke
  for (int y = 0; y < side.height; ++y)
    if (side.Black(x, y) && !side.Black(x, y - 1)) strokes.push_back(y);
  ASSERT_EQ(strokes.size(), static_cast<std::size_t>(kPlannerPageLines));
  for (int line = 1; line < kPlannerPageLines; ++line)
    EXPECT_LE(std::abs(strokes[static_cast<std::size_t>(line)] - strokes[0] - line * c.vmi), 1.0)
        << "line " << line + 1;
}

TEST_P(PlannerSheet, FoldLineIsOneDotWideAndTheRectanglesHeight) {
  const SheetCase& c = GetParam();
  const PrintedStream printed = Print(Start() + std::string(Size().foldLine) + "\f");
  ASSERT_TRUE(printed.problems.kinds.empty());
  ASSERT_EQ(printed.sides.size(), 1u);
  const InkBox fold = InkOf(printed.sides[0]);
  EXPECT_EQ(fold.left, c.offsetX + c.foldX);
  EXPECT_EQ(fold.right, fold.left);
  EXPECT_EQ(fold.top, c.topMargin + 18);
  EXPECT_EQ(fold.bottom - fold.top + 1, c.foldHeight);
  EXPECT_EQ(DotsOf(printed.sides[0]), c.foldHeight);
}

// Every code the planner pages print, in every column, on 74 lines.
std::string FullestPage() {
  std::string codes;
  for (int code = 33; code <= 126; ++code) codes += static_cast<char>(code);
  for (int code : {168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 247})
    codes += static_cast<char>(code);
  for (int code = 179; code <= 218; ++code) codes += static_cast<char>(code);
  for (int code = 224; code <= 235; ++code) codes += static_cast<char>(code);
  std::string page;
  for (int line = 0; line < kPlannerPageLines; ++line) {
    for (int column = 0; column < 50; ++column)
      page += codes[static_cast<std::size_t>(line * 7 + column) % codes.size()];
    page += "\r\n";
  }
  return page;
}

TEST_P(PlannerSheet, TwoPagesKeepClearOfEachOtherAndOfTheFold) {
  const SheetCase& c = GetParam();
  const std::string page = FullestPage();
  const PrintedStream left = Print(Start() + std::string(Size().leftPage) + page + "\f");
  const PrintedStream right = Print(Start() + std::string(Size().rightPage) + page + "\f");
  ASSERT_EQ(left.sides.size(), 1u);
  ASSERT_EQ(right.sides.size(), 1u);
  EXPECT_TRUE(left.problems.kinds.empty());
  const InkBox l = InkOf(left.sides[0]), r = InkOf(right.sides[0]);
  const int fold = c.offsetX + c.foldX;
  EXPECT_LT(l.right, fold - 1) << "left page reaches the fold";
  EXPECT_GT(r.left, fold + 1) << "right page reaches the fold";
  // Both pages stand within the paper and the fold line's height.
  const int foldTop = c.topMargin + 18;
  EXPECT_GE(l.top, c.topMargin);
  EXPECT_GE(r.top, c.topMargin);
  EXPECT_LE(std::max(l.bottom, r.bottom), foldTop + c.foldHeight + c.vmi);
  EXPECT_LT(r.right, left.sides[0].width);
  EXPECT_GE(l.left, 0);
}

// The four quarters of the Moon and the node print from every planner
// font, each with ink of its own in its cell.
TEST_P(PlannerSheet, PhaseAndNodeGlyphsPrintEachItsOwnShape) {
  const SheetCase& c = GetParam();
  std::vector<int> codes;
  for (int quarter = 0; quarter < kPhaseGlyphs; ++quarter)
    codes.push_back(static_cast<unsigned char>(PhaseGlyph(quarter)));
  codes.push_back(kNodeGlyph);
  std::string text;
  for (const int code : codes) text += {static_cast<char>(code), ' '};
  const PrintedStream printed = Print(Start() + std::string(Size().leftPage) + text + "\f");
  ASSERT_EQ(printed.sides.size(), 1u);
  const PageImage& side = printed.sides[0];
  std::vector<std::vector<bool>> cells;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int x0 = c.offsetX + (c.leftColumn + 2 * static_cast<int>(k)) * c.pitch;
    std::vector<bool> cell;
    for (int y = 0; y < side.height; ++y)
      for (int x = x0; x < x0 + c.pitch; ++x) cell.push_back(side.Black(x, y));
    EXPECT_GT(std::count(cell.begin(), cell.end(), true), c.pitch) << "code " << codes[k];
    for (std::size_t other = 0; other < cells.size(); ++other)
      EXPECT_NE(cells[other], cell) << "codes " << codes[other] << " and " << codes[k];
    cells.push_back(std::move(cell));
  }
}

INSTANTIATE_TEST_SUITE_P(Render, PlannerSheet, ::testing::ValuesIn(kSheets),
                         [](const auto& test) { return std::string(1, test.param.letter); });

struct PagingCase {
  const char* name;
  std::string stream;  // after the hand-made portrait font
  std::vector<int> glyphsPerSide;
};

const PagingCase kPaging[] = {
    {"FormFeedEjects", "A\fA\f", {1, 1}},
    {"FormFeedEjectsBlankSides", "\f\f", {0, 0}},
    {"InkAtTheEndComesOut", "A", {1}},
    {"ResetEjectsOnlyAnInkedSide", "\033E\033(1XA\033E\033E", {1}},
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, SidesComeOutWhereThePrinterEjects) {
  const PrintedStream printed = Print(TestFontDownload(0) + GetParam().stream);
  std::vector<int> glyphs;
  for (const PageImage& side : printed.sides) glyphs.push_back(DotsOf(side) / kTestGlyph.Dots());
  EXPECT_EQ(glyphs, GetParam().glyphsPerSide);
}

INSTANTIATE_TEST_SUITE_P(Render, Paging, ::testing::ValuesIn(kPaging),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Render, FormFeedKeepsTheColumnAndGoesToTheFirstLine) {
  const PrintedStream printed = Print(TestFontDownload(0) + "\033&a4R" + "AA\fA");
  ASSERT_EQ(printed.sides.size(), 2u);
  const InkBox before = InkOf(printed.sides[0]), after = InkOf(printed.sides[1]);
  EXPECT_EQ(after.left, before.left + 2 * 24);
  EXPECT_EQ(after.top, before.top - 4 * 50);
}

// The documentation's set-up leaves a text area of 3050 dots under a top
// margin of two lines at 6 per inch: 84 lines of 5.8/48 inch, and the 85th
// goes to the next side.
TEST(Render, LinesBelowTheTextAreaGoToTheNextSide) {
  std::string lines;
  for (int line = 0; line < 85; ++line) lines += "A\r\n";
  const PrintedStream printed =
      Print(TestFontDownload(0) + "\033&l0o2e5.8C\033(1X\033&a0c0r15L" + lines);
  ASSERT_EQ(printed.sides.size(), 2u);
  EXPECT_EQ(DotsOf(printed.sides[0]), 84 * kTestGlyph.Dots());
  EXPECT_EQ(DotsOf(printed.sides[1]), kTestGlyph.Dots());
  EXPECT_EQ(InkOf(printed.sides[1]).top, InkOf(printed.sides[0]).top);
}

}  // namespace
}  // namespace orbidex::render::test

namespace orbidex::render::test {
namespace {

// PCL's own arithmetic, kept apart from the printer's code: positions in
// 1/7200 inch, a VMI of 1/48 inches rounded to the nearest unit, the first
// baseline three quarters of a line (cut to a whole unit) below a top margin
// of whole lines at 6 per inch, and a dot the nearest 1/300 inch.
int ModelBaselineRow(double vmi48ths, int topLines, int line) {
  const long vmi = std::lround(vmi48ths * 150);
  const long baseline = topLines * 1200 + 3 * vmi / 4 + line * vmi;
  return static_cast<int>((baseline + 12) / 24);
}

struct SpacingCase {
  const char* name;
  const char* setUp;  // orientation, top margin, VMI
  int orientation;
  double vmi48ths;
  int topLines;
};

// The booklet's and the pocket's spacings are no whole number of dots or of
// 1/7200 inch, the wallet's and the documentation's are.
const SpacingCase kSpacings[] = {
    {"Booklet", "\033&l1o6d1e5.01C", 1, 5.01, 1},
    {"Pocket", "\033&l0o6d3e3.692C", 0, 3.692, 3},
    {"Wallet", "\033&l0o6d3e3.2C", 0, 3.2, 3},
    {"Documentation", "\033&l0o2e5.8C", 0, 5.8, 2},
};

class LineSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(LineSpacing, EveryBaselineOfAPageLiesWherePclPutsIt) {
  const SpacingCase& c = GetParam();
  for (int line = 0; line < kPlannerPageLines; ++line) {
    // The line alone, after as many line feeds as a planner page sends.
    std::string stream = TestFontDownload(c.orientation) + c.setUp + "\033(1X\033&a0c0r5L";
    for (int feed = 0; feed < line; ++feed) stream += "\r\n";
    const PrintedStream printed = Print(stream + "A\f");
    ASSERT_EQ(printed.sides.size(), 1u);
    EXPECT_EQ(InkOf(printed.sides[0]).top,
              ModelBaselineRow(c.vmi48ths, c.topLines, line) - kTestGlyph.top)
        << "line " << line + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Render, LineSpacing, ::testing::ValuesIn(kSpacings),
                         [](const auto& test) { return std::string(test.param.name); });

struct RoundingCase {
  const char* command;
  PclUnits vmi;
};

// A VMI of 1/48 inches comes to whole units, the nearest one.
const RoundingCase kRoundings[] = {
    {"5.01", 752}, {"3.692", 554}, {"3.2", 480}, {"5.8", 870}, {"8", 1200}, {"0.0033", 0},
};

TEST(Render, VmiComesToTheNearestUnit) {
  for (const RoundingCase& c : kRoundings)
    EXPECT_EQ(VmiOf48ths(std::stod(c.command)), c.vmi) << c.command;
}

}  // namespace
}  // namespace orbidex::render::test
