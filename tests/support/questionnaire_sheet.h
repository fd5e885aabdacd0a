// Reads a printed questionnaire back, line by line, against the sheet's
// layout: the page set-up, the halves of both sides in their order, the
// front text's lines, and in every test case block the "[] " boxes, the
// readings' glyphs and widths and the key box. Shared by the unit and the
// end-to-end tests, so it uses nothing of the program.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::test {

struct SheetTestCase {
  std::array<int, 10> signs{};           // groups 1 to 9 (index 0 unused)
  std::array<std::string, 10> readings;  // each reading's text, its lines joined
  std::string symbolKey;                 // as printed under the block
  int readingLines = 0;
};

struct QuestionnaireSheet {
  std::string name;                    // the name line of the front, the blanks around it removed
  std::string nameLine;                // as printed
  std::string frontKey;                // the symbol key the front gives as the answer
  std::array<SheetTestCase, 8> cases;  // test cases 1 to 7 (index 0 unused)
};

// The bytes a questionnaire sends after its softfont download. Empty when
// the whole stream keeps the layout; otherwise where and how it breaks it.
std::string ReadQuestionnaireSheet(std::string_view printed, QuestionnaireSheet& sheet);

// Sign 1 to 12 of a sign name as the natal files' texts write it ("Aries").
int SignNamed(std::string_view name);

}  // namespace orbidex::test
