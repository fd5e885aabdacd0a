// The natal chart and documentation jobs: their printer byte streams, the
// ways they stop early, and the menu rows that run the print jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/dispatcher.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "print/documentation_job.h"
#include "print/natal_chart_job.h"
#include "support/booklet_job_run.h"
#include "support/headless.h"
#include "support/print_fixtures.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// Line n of the fixture natal file; the chart lines carry a degree sign and
// a trailing blank, which must reach the printer as they are.
std::string NatalLine(int n) {
  if (n == 1) return "Anna Smith";
  std::string number = std::to_string(n);
  // Pads to three digits, so 49 becomes "049". n must stay below 1000: with a longer number the
  // unsigned subtraction would wrap round to a huge count.
  number.insert(0, 3 - number.size(), '0');
  return "line " + number + " 12\xF8 ";
}

std::string NatalFile(int lines) {
  std::string file;
  for (int n = 1; n <= lines; ++n) file += NatalLine(n) + "\r\n";
  return file;
}

// Lines first to last, each with CR LF but the last one bare when asked.
std::string ChartLines(int first, int last, bool lastBare) {
  std::string out;
  for (int n = first; n <= last; ++n) out += NatalLine(n) + (n == last && lastBare ? "" : "\r\n");
  return out;
}

std::string ChartSideA() {
  return "\x1b&l1o6d1e5.01C\x1b(1X\x1b&a0c0r77L" + ChartLines(49, 122, true) + "\x1b&a0c0r5L" +
         ChartLines(123, 196, true) + "\f";
}

std::string ChartSideB() { return "\x1b&a0c0r5L" + ChartLines(197, 270, false) + "\f"; }

using NatalChartRun = test::BookletJobRun;

TEST(PrintNatalChart, PrintsTheThreeChartPagesOnBothSidesOfOneSheet) {
  NatalChartRun run;
  run.hs.dir.Write("SMITH.NAT", NatalFile(275));  // lines past 270 are not printed
  // The answers are scripted before PrintNatalChart is called, because the job runs to its end
  // within that one call.
  run.PickAndConfirm();
  run.FlipWhenAsked();
  PrintNatalChart(run.shell);

  EXPECT_TRUE(run.hs.script().Finished());
  const std::string download = test::ExpectedDownload(test::FixtureSoftfont());
  // The whole first side, form feed included, must have been sent before the user is asked to turn
  // the sheet.
  EXPECT_EQ(run.printedBeforeFlip, download + ChartSideA());
  EXPECT_EQ(run.hs.printer.bytes, download + ChartSideA() + ChartSideB());
  EXPECT_EQ(run.row3BeforeFlip, FitText("Printing Orbidex natal chart for SMITH   ", 80));
  EXPECT_EQ(run.hs.screen().Text(1, 21, 38), PrintingBanner);
  EXPECT_EQ(run.hs.ColoursAt(1, 21), "30/4");
  EXPECT_EQ(run.hs.screen().ScrollBottom(), 25);
  // The job has to leave the failure handler and the full scroll area as the menu expects them,
  // and MenuOnScreen at -1.
  EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
  EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
}

TEST(PrintNatalChart, ALineThePrinterTookPartOfIsFinishedAfterEnter) {
  NatalChartRun run;
  run.hs.dir.Write("SMITH.NAT", NatalFile(270));
  run.hs.printer.FailWriteHolding("line 060", err::kOutOfPaper, 5);
  run.PickAndConfirm();
  run.hs.script().WhenRowShows(1, "Printer is out of paper.").Type(KeyEnter);
  run.FlipWhenAsked();
  PrintNatalChart(run.shell);

  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.hs.printer.failures, 1);
  EXPECT_EQ(run.hs.printer.bytes,
            test::ExpectedDownload(test::FixtureSoftfont()) + ChartSideA() + ChartSideB());
}

TEST(PrintNatalChart, EscInThePickerReturnsWithoutPrinting) {
  NatalChartRun run;
  run.hs.dir.Write("SMITH.NAT", NatalFile(270));
  run.hs.script().Type(KeyEsc);
  PrintNatalChart(run.shell);
  EXPECT_TRUE(run.hs.script().Finished());
  // Checking writes instead of bytes shows that not even the font download was begun.
  EXPECT_TRUE(run.hs.printer.writes.empty());
  EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
}

// The chart needs 270 lines, so a file of 269 is the longest that must be refused. In the last
// case the file itself would do, and only the "+" leads to the attempt to read ".NAT". The trouble
// has to come up before any output, or half a chart would be left in the printer.
TEST(PrintNatalChart, AFileThatCannotGiveAChartStopsWithOneTroubleBoxBeforeAnyOutput) {
  struct Case {
    const char* name;
    int lines;  // of SMITH.NAT; 0: no such file
    std::vector<std::string> keys;
    std::string action;
  };
  const Case cases[] = {
      {"269 lines", 269, {KeyEnter}, "read SMITH.NAT"},
      {"a typed name of no file", 0, {"N", "O", "B", "O", "D", "Y", KeyEnter}, "read NOBODY.NAT"},
      {"the request for a new file", 270, {"+"}, "read .NAT"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    NatalChartRun run;
    if (tc.lines > 0) run.hs.dir.Write("SMITH.NAT", NatalFile(tc.lines));
    run.ExpectOneTroubleBoxAndNothingPrinted(tc.keys, tc.action, PrintNatalChart);
  }
}

// The order here is the order of printing; Expected relies on it when it builds the stream.
const std::vector<std::string> kDocuments = {"CONTENTS.DOC", "WHAT.DOC",    "NEED.DOC",
                                             "HOW.DOC",      "MORE.DOC",    "HELP.DOC",
                                             "COST.DOC",     "LICENSE.DOC", "REGISTER.DOC"};

// Each document names itself; HOW.DOC spans three blocks.
std::string Document(const std::string& name) {
  std::string text = name + " begins\r\n";
  if (name == "HOW.DOC") text += std::string(2500, 'h') + "\r\n";
  return text + "\f";
}

const std::string kDocumentSetUp = "\x1b&l0o2e5.8C\x1b(1X\x1b&a0c0r15L";

// A shell with the font and the documents in place, apart from one that may be left out, and with
// Enter scripted for the printer prompt. hs is declared before shell because members are
// initialised in that order and the reference is taken from hs.
struct DocumentationRun {
  explicit DocumentationRun(const std::string& leaveOut = "") {
    ApplyColourScheme(shell);
    hs.dir.Write("ZODIAC.07P", "documentation font");
    for (const std::string& name : kDocuments)
      if (name != leaveOut) hs.dir.Write(name, Document(name));
    test::ScriptedKeys& script = hs.script();
    // Enter is held back until the job has thrown away type-ahead once; typed earlier, it could be
    // discarded with the rest.
    script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEnter);
  }
  // The stream of the documents from the first up to and including `last`.
  static std::string Expected(const std::string& last, const std::string& leftOut = "") {
    std::string out = test::ExpectedDownload("documentation font") + kDocumentSetUp;
    for (const std::string& name : kDocuments) {
      // A document left out adds nothing, but the check for last still runs on it, so the loop
      // ends in the right place either way.
      if (name != leftOut) out += Document(name);
      if (name == last) break;
    }
    return out;
  }
  HeadlessShell hs;
  Shell& shell = *hs.shell;
};

TEST(PrintDocumentation, SendsTheNineDocumentsInOrder) {
  DocumentationRun run;
  PrintDocumentation(run.shell);
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.hs.printer.bytes, DocumentationRun::Expected("REGISTER.DOC"));
  EXPECT_EQ(run.hs.screen().Text(3), FitText("Printing `Help and license information'.", 80));
  EXPECT_EQ(run.hs.ColoursAt(3, 1), "15/1");
  EXPECT_EQ(run.hs.screen().Text(25, 21, 45), " Press `ESC' to interrupt or cancel printing.");
  EXPECT_EQ(run.hs.ColoursAt(25, 1), "0/7");
  // An armed trap would go on taking ESC away from later key waits, so the job must disarm it
  // before it returns.
  EXPECT_FALSE(run.shell.keys().TrapArmed(TrapKey::kEsc));
  EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
}

TEST(PrintDocumentation, ACancelDuringADocumentLetsItFinishAndPrintsNoneAfterIt) {
  DocumentationRun run;
  test::ScriptedKeys& script = run.hs.script();
  script
      .When([&run](const Console&) {
        // "HOW.DOC" shows up in the bytes as soon as the document's first part is sent, so ESC
        // arrives while the rest is still to come.
        return run.hs.printer.bytes.find("HOW.DOC") != std::string::npos;
      })
      .Type(KeyEsc)
      .When([&script](const Console& c) {
        // The second discard belongs to the cancel question; the answer must not be typed before
        // it.
        return script.Discards() >= 2 && c.Text(25).find("You pressed `ESC'") != std::string::npos;
      })
      .Type("-");
  PrintDocumentation(run.shell);
  EXPECT_TRUE(script.Finished());
  // HOW.DOC is there to its closing form feed and MORE.DOC is absent: the cancel takes effect
  // between documents, not inside one.
  EXPECT_EQ(run.hs.printer.bytes, DocumentationRun::Expected("HOW.DOC"));
  EXPECT_TRUE(run.shell.print.PrintCancelled);
  EXPECT_NE(run.hs.screen().Text(25).find("Please wait."), std::string::npos);
}

TEST(PrintDocumentation, AMissingDocumentIsReportedAndTheNextOneFollows) {
  DocumentationRun run("MORE.DOC");
  run.hs.script().WhenRowShows(9, "I tried to read MORE.DOC but").Type(KeyEnter);
  PrintDocumentation(run.shell);
  EXPECT_TRUE(run.hs.script().Finished());
  // The stream runs on to REGISTER.DOC, so one unreadable document costs only itself.
  EXPECT_EQ(run.hs.printer.bytes, DocumentationRun::Expected("REGISTER.DOC", "MORE.DOC"));
}

TEST(PrintDocumentation, EscOnThePrinterPromptPrintsNothing) {
  HeadlessShell hs;
  test::ScriptedKeys& script = hs.script();
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEsc);
  PrintDocumentation(*hs.shell);
  EXPECT_TRUE(hs.printer.writes.empty());
  EXPECT_FALSE(hs.shell->keys().TrapArmed(TrapKey::kEsc));
}

// Once the printer is lost for good, trying again is no use. Each job must show the message, take
// a single Enter and return, with the failure handler or the ESC trap put back. Finished confirms
// that the message did appear and that its key was used.
TEST(PrintJobs, APrinterThatCannotBeUsedEndsTheJobAfterOneMessageAndOneKey) {
  const std::string message = "Cannot print to LPT1.PRN: Read-only file system.  Press ENTER.";
  {
    SCOPED_TRACE("natal chart");
    NatalChartRun run;
    run.hs.dir.Write("SMITH.NAT", NatalFile(270));
    run.hs.printer.LoseForGood("LPT1.PRN: Read-only file system", err::kDiskMedia);
    run.PickAndConfirm();
    run.hs.script().WhenRowShows(1, message).Type(KeyEnter);
    PrintNatalChart(run.shell);
    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_EQ(run.hs.printer.bytes, "");
    EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
  }
  {
    SCOPED_TRACE("documentation");
    DocumentationRun run;
    run.hs.printer.LoseForGood("LPT1.PRN: Read-only file system", err::kDiskMedia);
    run.hs.script().WhenRowShows(1, message).Type(KeyEnter);
    PrintDocumentation(run.shell);
    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_EQ(run.hs.printer.bytes, "");
    EXPECT_FALSE(run.shell.keys().TrapArmed(TrapKey::kEsc));
  }
}

// Each row dispatches a menu item and leaves the job at its first prompt. The last two find no
// planners in the fresh directory, so they end in a trouble box that is closed with Enter instead
// of ESC.
TEST(PrintMenuRows, RunThePrintJobsAndLeaveTheSelectionWhereItWas) {
  struct Case {
    int menu;
    int item;
    std::string shown;  // what the job shows before it is left with the key
    int discards;       // type-ahead thrown away before the key counts
    std::string key = KeyEsc;
  };
  const Case cases[] = {
      {4, 2, " enter filename for chart to print ", 0},
      {6, 8, "Ready to print `Help and license information'.", 1},
      {0, 2, "Ready to print a sample Orbidex Planner.", 1},
      {1, 4, "I tried to find planners to print but", 0, KeyEnter},
      {4, 5, "I tried to find planners to print but", 0, KeyEnter},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.shown);
    HeadlessShell hs;
    hs.StartLikeTheShell();
    hs.shell->state.CurrentMenu = static_cast<std::int16_t>(tc.menu);
    hs.shell->state.CurrentItem = static_cast<std::int16_t>(tc.item);
    bool seen = false;
    hs.script()
        .When([&](const Console& c) {
          // seen keeps its value once the text has been found, so the key can still wait for the
          // discards on a later look at the screen.
          for (int r = 1; r <= kRows && !seen; ++r)
            seen = c.Text(r).find(tc.shown) != std::string::npos;
          return seen && hs.script().Discards() >= tc.discards;
        })
        .Type(tc.key);
    DispatchItem(*hs.shell);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(hs.printer.writes.empty());
    EXPECT_EQ(hs.shell->state.CurrentMenu, tc.menu);
    EXPECT_EQ(hs.shell->state.CurrentItem, tc.item);
  }
}

}  // namespace
}  // namespace orbidex
