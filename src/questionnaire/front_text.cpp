/*
 * Builds the text that opens the right half of side A, in printing order, as strings ready to be
 * sent one by one. Fixed strings go in as they stand, three longer paragraphs pass through the
 * word wrap, and two lines depend on the TestCases: the centred name and the symbol key that gives
 * the answer. PrintSideA sends test case 1 straight after the last line, so the number of lines
 * settles where that block begins.
 */
#include "questionnaire/front_text.h"

#include <array>

#include "platform/cp437.h"
#include "ui/texts.h"
#include "questionnaire/word_wrap.h"

namespace orbidex {

using namespace orbidex::literals;

namespace {

constexpr std::string_view kChallenge =
    "Want to be convinced?  This will assure you of the validity of astrology.  Here are "
    "descriptions of seven horoscopes.  If you can pick yours, where is your doubt?";
constexpr std::string_view kWhoEvaluates =
    "   You get best results by having someone who knows you well perform the evaluation.";
constexpr std::string_view kHowToEvaluate =
    "   Read each test case.  Mark boxes on the left for those characteristics you consider "
    "to be true.  Go back and total the marks for each test case.  The answer will be obvious.";

// The maker's address, to write to; then a word for the planner.
constexpr std::array<std::string_view, 4> kMakerAddress = {
    "              Quillmoor Inc.",
    "              27 Lantern Row, Suite 300",
    "              Marrowby, OR 97999",
    "                   (555) 010-4477",
};
constexpr std::array<std::string_view, 2> kMakerPlanner = {
    "Your own planets, day by day, in a pocket book:",
    "≈ the Orbidex(tm) Personal Planner"_cp,
};

constexpr int kNameWidth = 49;
constexpr int kClosingBlankLines = 7;

void AddParagraph(std::vector<std::string>& lines, std::string_view paragraph) {
  for (const std::string& piece : WrapLines(paragraph)) lines.push_back("   " + piece);
}

}  // namespace

// Twenty-seven lines are fixed here, the closing blank ones included, so the three wrapped
// paragraphs must come to ten lines together to make the 37 of kFrontTextLines. Rewording a
// paragraph can change that sum.
std::vector<std::string> FrontText(const TestCases& cases) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.emplace_back("    ≈  Orbidex   Horoscopes for the Unbeliever"_cp);
  lines.emplace_back();
  AddParagraph(lines, kChallenge);
  lines.emplace_back();
  lines.emplace_back("      Seven horoscope readings, one is for");
  lines.push_back(CenterText(Cp437PlainText(cases.personName), kNameWidth));
  lines.emplace_back("      and the others are random selections.");
  lines.emplace_back();
  AddParagraph(lines, kWhoEvaluates);
  AddParagraph(lines, kHowToEvaluate);
  lines.push_back("   Your reading has SYMBOL KEY: " + SymbolKey(cases, kOwnSignsRow) + ".");
  lines.emplace_back("   Now, do you believe?");
  lines.emplace_back();
  lines.emplace_back("   We want to know if astrology works for you.");
  // The range insert constructs a std::string from each view. push_back would not accept a
  // string_view, since that conversion is explicit.
  lines.insert(lines.end(), kMakerAddress.begin(), kMakerAddress.end());
  lines.emplace_back();
  lines.emplace_back();
  lines.insert(lines.end(), kMakerPlanner.begin(), kMakerPlanner.end());
  lines.insert(lines.end(), kClosingBlankLines, " ");
  return lines;
}

}  // namespace orbidex
