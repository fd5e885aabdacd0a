#include "questionnaire/test_case_block.h"

#include "platform/cp437.h"
#include "print_layout/glyph_codes.h"
#include "questionnaire/word_wrap.h"

namespace orbidex {

using namespace orbidex::literals;

namespace {

constexpr std::size_t kTextColumn = 3;  // 0-based: a reading starts at character 4

}  // namespace

std::string ReadingLineText(int group, int sign) {
  return std::string("(") + GroupGlyph(group) + SignGlyph(sign) + ") " +
         std::string(ReadingText(group, sign));
}

std::vector<std::string> TestCaseBlock(const TestCases& cases, int c) {
  std::vector<std::string> lines(kBlockLines, std::string(kBlockWidth, ' '));
  int used = 0;
  for (int g = 1; g <= kPrintedGroups && used < kMostReadingLines; ++g) {
    lines[used].replace(0, 3, "[] ");
    for (const std::string& piece : WrapLines(ReadingLineText(g, cases.testCaseSigns[c][g]))) {
      // The table is made to fit (a unit test holds it to that); a reading
      // that did not would lose its end rather than the key box.
      if (used == kMostReadingLines) break;
      lines[used++].replace(kTextColumn, piece.size(), piece);
    }
  }
  lines[used + 1] = std::string("                ┌───┐   SYMBOL KEY: "_cp) + SymbolKey(cases, c);
  lines[used + 2] = std::string("   total marks  │   │   TEST CASE"_cp) + " " + std::to_string(c);
  lines[used + 3] = "                └───┘"_cp;
  return lines;
}

}  // namespace orbidex
