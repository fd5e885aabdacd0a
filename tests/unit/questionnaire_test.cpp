// "Horoscopes for the unbeliever" printed on the headless shell: the whole
// stream for a small natal file against one written out from the layout
// rules, the sheet read back for many draws and for the package's sample
// persons, the screen and the bell, and the ways it prints nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu/dispatcher.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "questionnaire/front_text.h"
#include "questionnaire/questionnaire.h"
#include "questionnaire/reading_table.h"
#include "questionnaire_test_kit.h"
#include "support/booklet_job_run.h"
#include "support/files.h"
#include "support/print_fixtures.h"
#include "support/questionnaire_sheet.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using QuestionnaireRun = test::BookletJobRun;
using test::QuestionnaireSheet;

// The expected stream is kept readable: one printed line a file line, "|"
// where CR LF is sent, <ESC> and <FF> for those bytes, the bodies and signs
// as their astrological symbols and everything else as code page 437 reads.
std::string ExpectedStream(const std::string& file) {
  const std::string stream =
      test::ReadWholeHostFile(std::filesystem::path(ORBIDEX_SOURCE_DIR) / "tests/unit/data" / file);
  static const std::vector<std::pair<std::string, char>> kGlyphs = {
      // clang-format off
      {"☉", '\xA8'}, {"☿", '\xAA'}, {"♀", '\xAB'}, {"♂", '\xAC'}, {"♃", '\xAD'},
      {"♄", '\xAE'}, {"♅", '\xAF'}, {"♆", '\xB0'}, {"♇", '\xB1'},
      {"♈", '\xE0'}, {"♉", '\xE1'}, {"♊", '\xE2'}, {"♋", '\xE3'}, {"♌", '\xE4'}, {"♍", '\xE5'},
      {"♎", '\xE6'}, {"♏", '\xE7'}, {"♐", '\xE8'}, {"♑", '\xE9'}, {"♒", '\xEA'}, {"♓", '\xEB'},
      {"<ESC>", '\x1b'}, {"<FF>\n", '\f'}, {"|\n", '\n'},
      // clang-format on
  };
  std::string bytes;
  for (std::size_t at = 0; at < stream.size();) {
    const auto glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(), [&](const auto& g) {
      return stream.compare(at, g.first.size(), g.first) == 0;
    });
    if (glyph != kGlyphs.end()) {
      bytes += glyph->second == '\n' ? std::string("\r\n") : std::string(1, glyph->second);
      at += glyph->first.size();
    } else if (stream[at] != '\n') {
      const int code = Cp437FromCodePoint(DecodeUtf8(stream, at));
      bytes += static_cast<char>(code < 0 ? '?' : code);
    } else {
      ++at;  // a file line without "|" sends no line end
    }
  }
  return bytes;
}

TEST(UnbelieverQuestionnaire, PrintsTheSheetExactlyAsLaidOut) {
  QuestionnaireRun run;
  run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
  run.hs.clock.seconds = 45296.5;
  run.hs.random.values = test::Draws({3, 3, 8, 1, 12, 5, 7, 7, 2, 10, 4, 11, 6});
  run.shell.state.SoundOn = false;
  run.PickAndConfirm();
  run.FlipWhenAsked();
  UnbelieverQuestionnaire(run.shell);

  EXPECT_TRUE(run.hs.script().Finished());
  const std::string expected = ExpectedStream("questionnaire_zoe.txt");
  ASSERT_GT(expected.size(), 10000u);
  const std::string download = test::ExpectedDownload(test::FixtureSoftfont());
  EXPECT_EQ(run.hs.printer.bytes, download + expected);
  // Side A was out, up to its form feed, before the user was asked to turn
  // the paper; the bell rang once for it although the sounds are off.
  EXPECT_EQ(run.printedBeforeFlip, download + expected.substr(0, expected.find('\f') + 1));
  EXPECT_EQ(run.bellsBeforeFlip, 1);
  EXPECT_EQ(run.hs.display.bells, 1);
  EXPECT_TRUE(run.hs.speaker.tones.empty());
  // One draw, seeded from the time of day.
  EXPECT_EQ(run.hs.random.seeds, std::vector<double>{45296.5});
}

TEST(UnbelieverQuestionnaire, ShowsThePrintingBannerAndLeavesTheScreenWhole) {
  QuestionnaireRun run;
  run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
  run.PickAndConfirm();
  run.FlipWhenAsked();
  UnbelieverQuestionnaire(run.shell);

  EXPECT_EQ(run.row3BeforeFlip, FitText(PrintingBanner, 80));
  const Console& screen = run.hs.screen();
  // After the pause the banner follows the check's text, cursor hidden.
  bool bannerAgain = false;
  for (int row = 4; row <= 15; ++row) bannerAgain |= screen.Text(row, 1, 38) == PrintingBanner;
  EXPECT_TRUE(bannerAgain);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 25);
  EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
  EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
}

TEST(UnbelieverQuestionnaire, APrinterFailureIsOnlyRecordedAndTheLineGoesOutWithTheNext) {
  QuestionnaireRun run;
  run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
  run.hs.random.values = test::Draws({3, 3, 8, 1, 12, 5, 7, 7, 2, 10, 4, 11, 6});
  run.hs.printer.FailWriteHolding("TEST CASE 4", err::kOutOfPaper, 7);
  run.PickAndConfirm();
  run.FlipWhenAsked();  // no ENTER for a printer message is asked for
  UnbelieverQuestionnaire(run.shell);

  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.hs.printer.failures, 1);
  EXPECT_EQ(run.PrintedAfterDownload(), ExpectedStream("questionnaire_zoe.txt"));
  EXPECT_EQ(run.shell.state.LastErrorCode, err::kOutOfPaper);
  EXPECT_EQ(run.hs.screen().Text(1).find("Printer is"), std::string::npos);
}

// Whatever the draws, the sheet keeps its layout, the person's key stands
// under exactly one test case between 2 and 6, and every reading is the
// table's for its glyphs.
TEST(UnbelieverQuestionnaire, EveryDrawGivesASheetWithTheAnswerUnderOneTestCase) {
  std::set<int> ownCases;
  std::set<std::string> firstKeys;
  for (int seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    QuestionnaireRun run;
    run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
    LcgRandom generator;
    generator.Seed(seed * 1000.25);
    run.hs.random.values.clear();
    for (int i = 0; i < 400; ++i) run.hs.random.values.push_back(generator.Next());
    run.PickAndConfirm();
    run.FlipWhenAsked();
    UnbelieverQuestionnaire(run.shell);

    QuestionnaireSheet sheet;
    ASSERT_EQ(test::ReadQuestionnaireSheet(run.PrintedAfterDownload(), sheet), "");
    EXPECT_EQ(sheet.name, "Zoe Angstrom");
    std::vector<int> holders;
    for (int c = 1; c <= 7; ++c)
      if (sheet.cases[c].symbolKey == sheet.frontKey) holders.push_back(c);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_GE(holders[0], 2);
    EXPECT_LE(holders[0], 6);
    EXPECT_EQ(sheet.cases[holders[0]].signs, test::kZoeSigns);
    ownCases.insert(holders[0]);
    firstKeys.insert(sheet.cases[1].symbolKey);
    for (int g = 1; g <= 9; ++g) {
      std::set<int> column;
      for (int c = 1; c <= 7; ++c) {
        const int sign = sheet.cases[c].signs[g];
        column.insert(sign);
        EXPECT_EQ(sheet.cases[c].readings[g], ReadingText(g, sign))
            << "case " << c << " group " << g;
      }
      EXPECT_EQ(column.size(), 7u) << "group " << g;
    }
  }
  // Fresh draws each time: the person's place and the others' signs move.
  EXPECT_EQ(ownCases.size(), 5u);
  EXPECT_GT(firstKeys.size(), 50u);
}

// The package's sample persons, their signs taken from the sign names their
// natal files write beside each body.
TEST(UnbelieverQuestionnaire, ThePackagesSamplePersonsGetTheirOwnSigns) {
  for (const char* file : {"SAMPLE.NAT", "ANNA.NAT", "JONES.NAT"}) {
    SCOPED_TRACE(file);
    const std::string natal = test::PackageFile(file);
    ASSERT_FALSE(natal.empty());
    std::istringstream lines(natal);
    std::string line, name;
    std::array<int, 11> bodySigns{};
    for (int n = 1; n <= 34 && std::getline(lines, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (n == 1) name = line;
      if (n < 25) continue;
      std::istringstream words(line);
      std::string number, label, sign;
      words >> number >> label >> sign;
      bodySigns[static_cast<std::size_t>(n - 24)] = test::SignNamed(sign);
    }
    std::array<int, 10> expected{};
    for (int g = 1; g <= 9; ++g)
      expected[static_cast<std::size_t>(g)] = bodySigns[g == 1 ? 1 : g + 1];

    QuestionnaireRun run;
    run.hs.dir.Write(file, natal);
    run.PickAndConfirm();
    run.FlipWhenAsked();
    UnbelieverQuestionnaire(run.shell);
    QuestionnaireSheet sheet;
    ASSERT_EQ(test::ReadQuestionnaireSheet(run.PrintedAfterDownload(), sheet), "");
    EXPECT_EQ(sheet.name, name);
    int holders = 0;
    for (int c = 2; c <= 6; ++c)
      if (sheet.cases[c].symbolKey == sheet.frontKey) {
        ++holders;
        EXPECT_EQ(sheet.cases[c].signs, expected);
      }
    EXPECT_EQ(holders, 1);
  }
}

TEST(UnbelieverQuestionnaire, AFileWithoutReadingsGivesOneTroubleBoxAndNoOutput) {
  std::array<std::string, 10> wordy = test::kZoeBodies;
  wordy[5] = "Jupiter 359.99";
  std::array<std::string, 10> glued = test::kZoeBodies;
  glued[9] = "271.25Pluto";
  std::array<std::string, 10> notFinite = test::kZoeBodies;
  notFinite[0] = "nan, Sun";
  std::array<std::string, 10> empty = test::kZoeBodies;
  empty[2] = "";
  std::array<std::string, 10> huge = test::kZoeBodies;
  huge[2] = "1e39, Mercury";  // beyond single precision
  struct Case {
    const char* name;
    std::string natal;  // SMITH.NAT; empty: no such file
    std::vector<std::string> keys;
    std::string action;
  };
  const Case cases[] = {
      {"33 lines",
       test::UnbelieverNatal("Ann", test::kZoeBodies, 33),
       {KeyEnter},
       "read SMITH.NAT"},
      {"a name before the number",
       test::UnbelieverNatal("Ann", wordy),
       {KeyEnter},
       "read SMITH.NAT"},
      {"a text glued to the number",
       test::UnbelieverNatal("Ann", glued),
       {KeyEnter},
       "read SMITH.NAT"},
      {"not a finite number",
       test::UnbelieverNatal("Ann", notFinite),
       {KeyEnter},
       "read SMITH.NAT"},
      {"an empty body line", test::UnbelieverNatal("Ann", empty), {KeyEnter}, "read SMITH.NAT"},
      {"too large a number", test::UnbelieverNatal("Ann", huge), {KeyEnter}, "read SMITH.NAT"},
      {"a typed name of no file", "", {"N", "O", "B", "O", "D", "Y", KeyEnter}, "read NOBODY.NAT"},
      {"the request for a new file", "", {"+"}, "read .NAT"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    QuestionnaireRun run;
    if (!tc.natal.empty()) run.hs.dir.Write("SMITH.NAT", tc.natal);
    run.ExpectOneTroubleBoxAndNothingPrinted(tc.keys, tc.action, UnbelieverQuestionnaire);
  }
}

TEST(UnbelieverQuestionnaire, EscInThePickerOrAtThePrinterPromptPrintsNothing) {
  for (const bool atPrompt : {false, true}) {
    SCOPED_TRACE(atPrompt ? "at the printer prompt" : "in the picker");
    QuestionnaireRun run;
    run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
    test::ScriptedKeys& script = run.hs.script();
    if (atPrompt) {
      script.Type(KeyEnter);
      script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEsc);
    } else {
      script.Type(KeyEsc);
    }
    UnbelieverQuestionnaire(run.shell);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(run.hs.printer.writes.empty());
    EXPECT_TRUE(run.hs.random.seeds.empty());
    EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
  }
}

TEST(UnbelieverQuestionnaire, IsMainMenuItemThree) {
  QuestionnaireRun run;
  run.hs.dir.Write("ZOE.NAT", test::UnbelieverNatal(test::kZoeName, test::kZoeBodies));
  run.shell.state.CurrentMenu = 0;
  run.shell.state.CurrentItem = 3;
  bool titled = false;
  run.hs.script()
      .When([&titled](const Console& c) {
        for (int row = 1; row <= kRows; ++row)
          titled |= c.Text(row).find(" enter filename for `Horoscopes for the unbeliever' ") !=
                    std::string::npos;
        return titled;
      })
      .Type(KeyEsc);
  DispatchItem(run.shell);
  EXPECT_TRUE(titled);
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.shell.state.CurrentMenu, 0);
  EXPECT_EQ(run.shell.state.CurrentItem, 3);
}

TEST(UnbelieverFrontText, PrintsTheNameInCodesTheSoftfontCarries) {
  struct Case {
    std::string typed;
    std::string nameLine;
  };
  const Case cases[] = {
      {"Ann", std::string(23, ' ') + "Ann" + std::string(23, ' ')},
      {"Zo\x89 \x8Fngstr\x94m", std::string(18, ' ') + "Zoe Angstrom" + std::string(19, ' ')},
      {"J\x94rg Stra\xE1"
       "e",
       std::string(18, ' ') + "Jorg Strasse" + std::string(19, ' ')},
      {"\x92r\x94", std::string(22, ' ') + "AEro" + std::string(23, ' ')},
      // A control code never reaches the printer as one.
      {"Ann\x1b(0X\tB", std::string(20, ' ') + "Ann (0X B" + std::string(20, ' ')},
      // Codes that are zodiac or box glyphs in the softfont, or have none.
      {"\xAE"
       "Bo\xAF \xAB \xC9 \xF8",
       std::string(20, ' ') + "?Bo? ? ? ?" + std::string(19, ' ')},
      {std::string(60, 'x'), std::string(60, 'x')},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.nameLine);
    TestCases person;
    person.personName = tc.typed;
    for (int g = 1; g <= 9; ++g) person.testCaseSigns[kOwnSignsRow][g] = 1;
    const std::vector<std::string> front = FrontText(person);
    ASSERT_EQ(front.size(), 37u);
    EXPECT_EQ(front[9], tc.nameLine);
  }
}

}  // namespace
}  // namespace orbidex
