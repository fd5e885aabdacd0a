// What the print jobs send to set the printer up, as the printer receives
// it (ESC is "\033"): the softfont download, the page set-ups of the three
// planner sizes and those of the natal chart, the questionnaire and the
// documentation set.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbidex {

// The download of a package softfont as font ID 1: printer reset, all soft
// fonts deleted and the next ID set to 1 before the font file; the font made
// permanent after it, so that it outlives the resets of later jobs.
inline constexpr std::string_view kSoftfontReset = "\033E\033*c0F\033*c1D";
inline constexpr std::string_view kSoftfontKeep = "\033*c5F";
std::string SoftfontDownload(std::string_view fontFile);

// Selects the downloaded softfont.
inline constexpr std::string_view kSelectSoftfont = "\033(1X";

// The size a planner's extension letter stands for ("SMITH.B07": B).
struct PlannerSize {
  char letter;
  std::string_view name;      // "booklet"
  std::string_view softfont;  // the font file the pages print in
  int pitchDots;              // 300 dpi dots a column in that font
  // Orientation, lines per inch, top margin and the VMI in 48ths of an
  // inch ("\033&l1o6d1e5.01C": landscape, 6, 1 line, 5.01).
  std::string_view pageSetUp;
  std::string_view leftPage;   // moves to the left page's first column
  std::string_view rightPage;  // and to the right page's
  std::string_view foldLine;   // drawn on side A of the first sheet
};

// A booklet page starts at columns 5 and 77 of a landscape line and the fold
// lies at 1580 dots, centred at 24 dots a column; pocket and wallet pages at
// columns 21 and 82 of a portrait line with the fold at 1224 dots, centred
// at 16 dots.
inline constexpr std::array<PlannerSize, 3> kPlannerSizes = {{
    {'B', "booklet", "ZODIAC.07L", 24, "\033&l1o6d1e5.01C", "\033&a0c0r5L", "\033&a0c0r77L",
     "\033*p1580x18Y\033*c1a2310b0P"},
    {'P', "pocket", "ZODIAC.05P", 16, "\033&l0o6d3e3.692C", "\033&a0c0r21L", "\033&a0c0r82L",
     "\033*p1224x18Y\033*c1a1710b0P"},
    {'W', "wallet", "ZODIAC.04P", 16, "\033&l0o6d3e3.2C", "\033&a0c0r21L", "\033&a0c0r82L",
     "\033*p1224x18Y\033*c1a1470b0P"},
}};
inline constexpr const PlannerSize& kBookletSize = kPlannerSizes[0];

// nullptr for a letter that is no planner size; its pages go out as bare
// lines.
constexpr const PlannerSize* PlannerSizeOf(char letter) {
  for (const PlannerSize& size : kPlannerSizes)
    if (size.letter == letter) return &size;
  return nullptr;
}

// The size letter of a planner file's name: the character after the first
// "." of the name ("SMITH.B07": B, "plans/smith.b07": b); 0 when there is
// none.
constexpr char SizeLetterOfName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos || dot + 1 >= name.size() ? 0 : name[dot + 1];
}

// The natal chart and the questionnaire print on booklet sheets in the
// booklet's softfont, a half of the sheet where a booklet page would be.
// The chart starts in the right half, the questionnaire in the left.
std::string ChartSetUp();
std::string QuestionnaireSetUp();

// The documentation set: portrait, a top margin of two lines, lines 5.8/48
// inch apart, text from column 15 at the booklet's 24 dots a column, so
// that 80 columns end 120 dots inside the page.
struct DocumentSetUp {
  std::string_view softfont;
  int pitchDots;
  std::string_view pageSetUp;
  std::string_view leftMargin;
};
inline constexpr DocumentSetUp kDocumentSetUp = {"ZODIAC.07P", 24, "\033&l0o2e5.8C",
                                                 "\033&a0c0r15L"};
// Its page set-up, the softfont and the margin, as one command string.
std::string DocumentSetUpText();

// What a page set-up asks of a softfont printed in it: landscape or not,
// and the line spacing in 48ths of an inch.
constexpr bool IsLandscape(std::string_view pageSetUp) {
  return pageSetUp.substr(0, 5) == "\033&l1o";
}
constexpr double LineSpacing48ths(std::string_view pageSetUp) {
  const std::size_t start = pageSetUp.rfind('e') + 1;
  double value = 0;
  double scale = 0;
  for (std::size_t i = start; i < pageSetUp.size() && pageSetUp[i] != 'C'; ++i) {
    if (pageSetUp[i] == '.') {
      scale = 1;
      continue;
    }
    value = value * 10 + (pageSetUp[i] - '0');
    scale *= 10;
  }
  return scale > 0 ? value / scale : value;
}

}  // namespace orbidex
