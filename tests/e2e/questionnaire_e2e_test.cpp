// "Horoscopes for the unbeliever" from the main menu of the built shell in a
// real terminal: a sample person's questionnaire goes to LPT1.PRN, side A
// before the bell and the flip pause, side B after, and the sheet read back
// holds her own signs under one test case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell_screens.h"
#include "support/files.h"
#include "support/print_fixtures.h"
#include "support/questionnaire_sheet.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kQuestionnaireRow = 13;  // main menu item 3

// Her signs by the sign names her natal file writes beside the bodies of the
// nine printed groups (lines 25 and 27 to 34).
std::array<int, 10> SignsNamedIn(const std::string& natal) {
  std::array<int, 10> signs{};
  std::istringstream lines(natal);
  std::string line;
  for (int n = 1; n <= 34 && std::getline(lines, line); ++n) {
    if (n < 25 || n == 26) continue;
    std::istringstream words(line);
    std::string number, body, sign;
    words >> number >> body >> sign;
    signs[static_cast<std::size_t>(n == 25 ? 1 : n - 25)] = test::SignNamed(sign);
  }
  return signs;
}

TEST(UnbelieverE2e, ASamplePersonsQuestionnaireGoesToLpt1PrnOnBothSides) {
  TempPackageDir package;
  const std::string font = test::ReadWholeHostFile(package / "ZODIAC.07L");
  ASSERT_FALSE(font.empty()) << "the build puts the booklet softfont in the package";
  const std::string download = test::ExpectedDownload(font);
  std::unique_ptr<TerminalSession> session;
  ASSERT_TRUE(StartAtMainMenu(session, package));
  TerminalSession& term = *session;

  term.Send("3");
  ASSERT_TRUE(term.WaitFor(MarkerAt(kQuestionnaireRow), "the questionnaire item selected"));
  term.Press(Key::Enter);
  ASSERT_TRUE(
      term.WaitFor(AllOf({ScreenContains("enter filename for `Horoscopes for the unbeliever'"),
                          ScreenContains("Anna Lindqvist")}),
                   "the natal file picker"));
  term.Press(Key::Enter);  // ANNA, the first of the sorted names
  ASSERT_TRUE(term.WaitFor(ScreenContains("Ready to print `Horoscopes for the unbeliever'."),
                           "the printer prompt"));
  const int bellsBefore = term.Bells();
  term.Press(Key::Enter);

  ASSERT_TRUE(term.WaitFor(ScreenContains("for booklet size flip the paper length-wise"),
                           "the flip pause between the sides"));
  EXPECT_TRUE(ScreenContains("... printing ...")(term));
  EXPECT_EQ(term.Bells(), bellsBefore + 1);
  const std::string sideA = test::ReadWholeHostFile(package / "LPT1.PRN");
  ASSERT_EQ(sideA.compare(0, download.size(), download), 0);
  EXPECT_EQ(sideA.back(), '\f');

  // ESC is no interruption here: it turns the sheet over like any key.
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainMenuTitle, kQuestionnaireRow), "the main menu again"));
  const std::string printed = test::ReadWholeHostFile(package / "LPT1.PRN");
  ASSERT_EQ(printed.compare(0, sideA.size(), sideA), 0) << "side B follows side A";

  test::QuestionnaireSheet sheet;
  ASSERT_EQ(test::ReadQuestionnaireSheet(std::string_view(printed).substr(download.size()), sheet),
            "");
  EXPECT_EQ(sheet.name, "Anna Lindqvist");
  const std::array<int, 10> own = SignsNamedIn(test::ReadWholeHostFile(package / "ANNA.NAT"));
  int holders = 0;
  for (int c = 1; c <= 7; ++c) {
    if (sheet.cases[c].symbolKey != sheet.frontKey) continue;
    ++holders;
    EXPECT_GE(c, 2);
    EXPECT_LE(c, 6);
    EXPECT_EQ(sheet.cases[c].signs, own);
  }
  EXPECT_EQ(holders, 1);
}

}  // namespace
}  // namespace orbidex::e2e
