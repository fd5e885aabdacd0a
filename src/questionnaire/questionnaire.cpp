#include "questionnaire/questionnaire.h"

#include <string>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "natal/file_picker.h"
#include "print/output_check.h"
#include "print/printer_channel.h"
#include "print/printer_prompt.h"
#include "print/printer_trouble.h"
#include "print/softfont_download.h"
#include "print_layout/print_set_ups.h"
#include "questionnaire/front_text.h"
#include "questionnaire/natal_signs.h"
#include "questionnaire/test_case_block.h"
#include "questionnaire/test_cases.h"
#include "ui/colours.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

// The two halves of a side, each from the top, where the booklet's pages
// stand.
constexpr std::string_view kLeftHalf = kBookletSize.leftPage;
constexpr std::string_view kRightHalf = kBookletSize.rightPage;

void PrintLines(Shell& shell, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) PrintLine(shell, line);
}

void PrintBlock(Shell& shell, const TestCases& cases, int c) {
  PrintLines(shell, TestCaseBlock(cases, c));
}

// Left half test cases 6 and 7; right half the front text and test case 1.
void PrintSideA(Shell& shell, const TestCases& cases) {
  PrintLine(shell, QuestionnaireSetUp());
  PrintLine(shell, "");
  PrintBlock(shell, cases, 6);
  PrintBlock(shell, cases, 7);
  PrintLine(shell, kRightHalf);
  PrintLines(shell, FrontText(cases));
  PrintBlock(shell, cases, 1);
  PrintText(shell, kFormFeed);
}

// Left half test cases 2 and 3, right half 4 and 5.
void PrintSideB(Shell& shell, const TestCases& cases) {
  PrintLine(shell, kLeftHalf);
  PrintLine(shell, "");
  PrintBlock(shell, cases, 2);
  PrintBlock(shell, cases, 3);
  PrintLine(shell, kRightHalf);
  PrintLine(shell, "");
  PrintBlock(shell, cases, 4);
  PrintBlock(shell, cases, 5);
  PrintText(shell, kFormFeed);
}

}  // namespace

void UnbelieverQuestionnaire(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().WriteAt(25, 18, " ");
  std::string pattern = astro::NatalFileName("*");
  const std::string baseName =
      FilePicker(shell, false, pattern, " enter filename for `Horoscopes for the unbeliever' ");
  if (baseName.empty()) return;

  // Asked before the printer is, so that a file without readings costs one
  // message and no paper.
  NatalSigns natal;
  shell.state.LastErrorCode = 0;
  if (!ReadNatalSigns(shell, baseName, natal)) {
    TroubleBox(shell, "read " + astro::NatalFileName(baseName));
    return;
  }
  if (!PreparePrinterPrompt(shell, "Ready to print `Horoscopes for the unbeliever'.")) return;
  LoadSoftfont(shell, kBookletSize.softfont);
  if (!PrinterUsable(shell)) return;
  // Below the softfont's line.
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().WriteAt(6, 21, "Printing   Horoscopes for the Unbeliever");
  PrintQuestionnaire(shell, baseName);
}

void PrintQuestionnaire(Shell& shell, std::string_view baseName) {
  TestCases cases;
  shell.state.LastErrorCode = 0;
  if (!SelectTestCases(shell, baseName, cases)) {
    TroubleBox(shell, "read " + astro::NatalFileName(baseName));
    return;
  }

  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearScreen();
  screen.SetScrollArea(1, 15);
  screen.NewLine();
  screen.NewLine();
  screen.WriteLine(PrintingBanner);
  shell.keys().Present();
  PrintSideA(shell, cases);

  shell.keys().DiscardWaiting();
  // The bell rings whatever the sound setting: the paper must be turned.
  shell.os.display.Bell();
  screen.NewLine();
  OutputCheck(shell, std::string(1, kBookletSize.letter));
  screen.NewLine();
  screen.ShowCursor(false);
  screen.WriteLine(PrintingBanner);
  shell.keys().Present();
  PrintSideB(shell, cases);

  screen.ResetScrollArea();
}

}  // namespace orbidex
