// The planner print job: its printer byte stream for whole copies, restart
// runs, one side, batches of sizes and unknown sizes; copies and sheet
// answers; ESC between sheets; CR LF and disk rereads; the planner file
// taken out of the archive; and the entries that run it.
#include "print/planner_print_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/menu_numbers.h"
#include "menu/dispatcher.h"
#include "planners/print_planners.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "print/sample_planner_job.h"
#include "print/typed_number.h"
#include "render/streams/print_job_streams.h"
#include "support/file_faults.h"
#include "support/headless.h"
#include "support/print_fixtures.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// A planner file is 80 pages of 74 lines in page order, so the record for (page, line) has index
// (page - 1) * 74 + line - 1. The tests that spoil a single record compute its place from this.
constexpr int kPages = 80;
constexpr int kLines = 74;

// Record (page, line) of a planner; tag tells the planners of a batch apart.
std::string Record(char tag, int page, int line) {
  char text[32];
  std::snprintf(text, sizeof text, "%c page %02d line %02d ", tag, page, line);
  std::string record = text;
  // The text is 18 characters long for two-digit numbers; padding to 50 and adding CR LF makes a
  // record of 52 bytes. The offsets written as index * 52 further down rely on that length.
  record.resize(50, '.');
  return record + "\r\n";
}

// The result is 80 * 74 * 52 = 307840 bytes, the same size that the listing in BatchRun gives for
// a planner.
std::string PlannerFile(char tag) {
  std::string file;
  for (int page = 1; page <= kPages; ++page)
    for (int line = 1; line <= kLines; ++line) file += Record(tag, page, line);
  return file;
}

// Gives the same bytes as that page's stretch of PlannerFile, because the job is expected to send
// the 50 characters and CR LF of a record unchanged.
std::string Page(char tag, int page) {
  std::string out;
  for (int line = 1; line <= kLines; ++line) out += Record(tag, page, line);
  return out;
}

using SizeBytes = test::PlannerSizeBytes;
const SizeBytes& kBooklet = test::kBookletBytes;
const SizeBytes& kPocket = test::kPocketBytes;
const SizeBytes& kWallet = test::kWalletBytes;
// With all five sequences empty, SheetBytes yields two plain pages and a form feed, and Download
// yields nothing.
const SizeBytes kBare{"", "", "", "", ""};

// The other fonts consist of their own file name plus a word, so a download of the wrong file
// shows up in the compared stream.
std::string FontBytes(const std::string& file) {
  if (file == "ZODIAC.07L") return test::FixtureSoftfont();
  return file + " softfont";
}

// An empty font file name stands for a size without a softfont, for which no download bytes are
// expected at all.
std::string Download(const SizeBytes& size) {
  return size.fontFile.empty() ? "" : test::ExpectedDownload(FontBytes(size.fontFile));
}

// Sheets count from 1 and index the table at sheet - 1, so sheet 0 must not be passed. Sheet 1 of
// side A becomes: left sequence, page 80, right sequence, page 1, fold sequence, form feed. No
// other sheet side gets the fold.
std::string SheetBytes(const SizeBytes& size, char tag, char side, int sheet) {
  const test::SheetRow& row = test::kBookletSheets[static_cast<std::size_t>(sheet - 1)];
  const int left = side == 'A' ? row.leftA : row.leftB;
  const int right = side == 'A' ? row.rightA : row.rightB;
  return size.left + Page(tag, left) + size.right + Page(tag, right) +
         (side == 'A' && sheet == 1 ? size.fold : "") + "\f";
}

// A range with first greater than last gives an empty string; tests use this to expect that
// nothing is printed.
std::string Sheets(const SizeBytes& size, char tag, char side, int first, int last) {
  std::string out;
  for (int sheet = first; sheet <= last; ++sheet) out += SheetBytes(size, tag, side, sheet);
  return out;
}

// All twenty A sides come before the first B side, because the stack is turned over once, between
// the two runs.
std::string BothSides(const SizeBytes& size, char tag) {
  return Sheets(size, tag, 'A', 1, 20) + Sheets(size, tag, 'B', 1, 20);
}

// Two printer streams compared; a difference is told by where they part.
testing::AssertionResult SameStream(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  // If one stream is the beginning of the other, the scan stops at the shorter length. Both substr
  // calls then stay in range, and the shorter stream shows as an empty string in the message.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return testing::AssertionFailure()
         << "the streams part at byte " << at << " (" << actual.size() << " bytes, expected "
         << expected.size() << "): " << testing::PrintToString(actual.substr(at, 40))
         << " instead of " << testing::PrintToString(expected.substr(at, 40));
}

const std::string kCopies = "How many copies (press ENTER for 1 copy)? ";
const std::string kSide = "Press ENTER to print side A else enter B to print side B only.";
const std::string kRestartA =
    "Restart at what sheet of side A (press ENTER for all, type 0 for none): ";
const std::string kRestartB =
    "Restart at what sheet of side B (press ENTER for all, type 0 for none): ";
const std::string kHowMany = "How many (press ENTER for all): ";
const std::string kRemove = "Remove finished output from printer.  Press ENTER.";

// The job waits for a typed line right after this question.
std::function<bool(const Console&)> Asking(const std::string& question) {
  // The question is captured by value since the condition runs later, out of the key script.
  // Matching the text that ends at the cursor tells a question being asked now from the same words
  // still standing elsewhere on the screen.
  return [question](const Console& c) {
    return c.CursorVisible() && c.Column() > 1 &&
           c.Text(c.Row(), 1, c.Column() - 1).ends_with(question);
  };
}

// Whether rows first..last show text somewhere.
bool Shows(const Console& c, const std::string& text, int first = 1, int last = kRows) {
  for (int row = first; row <= last; ++row)
    if (c.Text(row).find(text) != std::string::npos) return true;
  return false;
}

// One headless shell with its key script, plus what the script noted while the job ran. The
// helpers queue steps, so they must be chained in the order in which the job asks. Their
// conditions capture this, so a JobRun must not be copied or moved once steps are queued.
struct JobRun {
  JobRun() {
    ApplyColourScheme(shell);
    // The fonts of all three known sizes are present, so a batch that changes size finds the next
    // one as well.
    for (const char* font : {"ZODIAC.07L", "ZODIAC.05P", "ZODIAC.04P"})
      hs.dir.Write(font, FontBytes(font));
  }
  // An empty text sends ENTER alone, which takes the default named in the question.
  JobRun& Answer(const std::string& question, const std::string& text) {
    hs.script().When(Asking(question)).TypeText(text).Type(KeyEnter);
    return *this;
  }
  // Turns the stack over once the pause between the sides waits for a key,
  // noting what had been printed by then.
  JobRun& Flip() {
    hs.script()
        .When([this](const Console& c) {
          // Waits until the message stands in rows 1 to 15 and the cursor has moved below them, so
          // that the snapshots are taken of a finished screen.
          if (c.Row() < 16 || !Shows(c, "Flip output stack, put back into printer.", 1, 15))
            return false;
          // Copies are taken inside the condition because the key that follows lets the job go on
          // to side B. At this moment the stream should hold the set-up and side A only.
          printedAtFlip = hs.printer.bytes;
          diagramAtFlip = c.Text(17);
          screenAtFlip.clear();
          for (int row = 1; row <= 15; ++row) screenAtFlip += c.Text(row) + "\n";
          return true;
        })
        .Type("x");
    return *this;
  }
  // ESC once the cursor stands right after text on its row, and the cancel
  // key once the ESC dialogue asks (it throws away keys typed before).
  JobRun& CancelWhenTheCursorFollows(const std::string& text) {
    test::ScriptedKeys& script = hs.script();
    script
        .When([this, text, &script](const Console& c) {
          // Noted at every look, so it ends up as the count just before ESC is typed. A higher
          // count later shows that the dialogue has already thrown away waiting keys; a minus
          // typed sooner would be lost with them.
          discardsAtEsc = script.Discards();
          return c.Text(c.Row(), 1, c.Column() - 1).ends_with(text);
        })
        .Type(KeyEsc)
        .When([this, &script](const Console& c) {
          return script.Discards() > discardsAtEsc &&
                 c.Text(25).find("You pressed `ESC'") != std::string::npos;
        })
        .Type("-");
    return *this;
  }
  // Every question of one copy answered with ENTER.
  JobRun& WholeCopy() {
    // The copies question is left out because it comes once per job. A job of two copies takes one
    // Answer(kCopies, "2") and two calls of this.
    return Answer(kSide, "").Answer(kRestartA, "").Flip().Answer(kRestartB, "").Remove();
  }
  // The question that ends a copy, noting the report lines above it.
  JobRun& Remove() {
    hs.script()
        .When([this](const Console& c) {
          if (!Asking(kRemove)(c)) return false;
          // Cleared first because the step runs once per copy; after several copies the report is
          // that of the last one.
          report.clear();
          for (int row = 1; row < c.Row(); ++row) report += c.Text(row) + "\n";
          return true;
        })
        .Type(KeyEnter);
    return *this;
  }
  void Print(const std::string& fileName) {
    PlannerPrintJob(shell, fileName);
    // These checks hold for every way a job can end here, including cancelled and failed ones: no
    // scripted key left over, the module's failure handler back in force, the scroll window at
    // rows 1 to 25 again and the ESC trap disarmed.
    EXPECT_TRUE(hs.script().Finished());
    EXPECT_EQ(shell.handler, FailureHandler::kModule);
    EXPECT_EQ(hs.screen().ScrollTop(), 1);
    EXPECT_EQ(hs.screen().ScrollBottom(), 25);
    EXPECT_FALSE(shell.keys().TrapArmed(TrapKey::kEsc));
  }

  // Must be declared before shell: members are initialised in order of declaration, and the
  // reference below is taken from hs.
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  std::string printedAtFlip;
  std::string diagramAtFlip;
  std::string screenAtFlip;
  std::string report;
  int discardsAtEsc = 0;
};

TEST(PlannerPrintJob, OneCopyOfABookletIsSideAThenSideBWithTheFoldOnTheCoverSheet) {
  JobRun run;
  run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
  // No failure is set in it; it is installed only to count the reads.
  test::InjectedFaults reads;
  run.hs.files.SetFaults(&reads);
  bool asked = false;
  run.hs.script().When([&](const Console& c) {
    // The assignment takes the result of the whole && expression, so asked becomes true only if
    // the question and the heading in row 3 are on the screen together.
    return asked = Asking(kCopies)(c) &&
                   c.Text(3).starts_with("Ready to print Orbidex planner for SMITH.B07");
  });
  run.hs.script().Type(KeyEnter);
  std::string copyLines;
  run.hs.script().When([&](const Console& c) {
    // Overwritten at every look, so what remains is the screen at the moment the side question
    // appeared.
    copyLines = c.Text(1) + "\n" + c.Text(2);
    return Asking(kSide)(c);
  });
  run.hs.script().Type(KeyEnter);
  run.Answer(kRestartA, "").Flip().Answer(kRestartB, "").Remove();
  run.Print("SMITH.B07");

  EXPECT_TRUE(asked);
  EXPECT_EQ(copyLines,
            FitText("Set printer to eject pages face up to print copy 1  of SMITH.B07", 80) + "\n" +
                FitText(" (for proper printing, use BOTTOM OUTPUT TRAY)", 80));
  // The softfont comes first and the set-up after it, both once, ahead of the first sheet.
  const std::string setUp = Download(kBooklet) + kBooklet.setUp;
  EXPECT_TRUE(SameStream(run.printedAtFlip, setUp + Sheets(kBooklet, 's', 'A', 1, 20)));
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, setUp + BothSides(kBooklet, 's')));
  EXPECT_NE(run.diagramAtFlip.find("for booklet size flip the paper length-wise"),
            std::string::npos);
  // Each line read by its record number, once.
  EXPECT_EQ(reads.Calls(FileCall::kReadAt, "SMITH.B07"), kPages * kLines);
  EXPECT_NE(
      run.report.find(" 1  2  3  4  5  6  7  8  9  10  11  12  13  14  15  16  17  18  19  20 "),
      std::string::npos)
      << run.report;
  EXPECT_EQ(run.report.find("rereads"), std::string::npos);
  EXPECT_TRUE(run.hs.dir.Exists("SMITH.B07"));  // it was there: not deleted
  // With the planner already in the current directory the archiver is not called.
  EXPECT_TRUE(run.hs.commands.commands.empty());
  EXPECT_EQ(run.shell.print.LoadedPlannerFont, "B");
  EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
}

TEST(PlannerPrintJob, EachSheetSideCarriesItsTwoPages) {
  struct Case {
    char side;
    int sheet;
    int left;
    int right;
    bool fold;
  };
  // The two pages on a sheet side add up to 81: 80 + 1, 2 + 79, 42 + 39 and 40 + 41. The first and
  // last sheets of both sides are tried, and only the first sheet of side A expects the fold.
  const Case cases[] = {{'A', 1, 80, 1, true},
                        {'B', 1, 2, 79, false},
                        {'A', 20, 42, 39, false},
                        {'B', 20, 40, 41, false}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(1, tc.side) + std::to_string(tc.sheet));
    JobRun run;
    run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
    run.Answer(kCopies, "").Answer(kSide, tc.side == 'B' ? "b" : "");
    const std::string& restart = tc.side == 'A' ? kRestartA : kRestartB;
    // Naming a sheet brings up the count question, and after that run the restart question
    // returns; 0 then ends the side.
    run.Answer(restart, std::to_string(tc.sheet)).Answer(kHowMany, "1").Answer(restart, "0");
    // Choosing side B at the start skips side A together with the flip pause, so these steps are
    // queued for side A only.
    if (tc.side == 'A') run.Flip().Answer(kRestartB, "0");
    run.Remove();
    run.Print("SMITH.B07");
    EXPECT_TRUE(SameStream(run.hs.printer.bytes, Download(kBooklet) + kBooklet.setUp +
                                                     kBooklet.left + Page('s', tc.left) +
                                                     kBooklet.right + Page('s', tc.right) +
                                                     (tc.fold ? kBooklet.fold : "") + "\f"));
  }
}

TEST(PlannerPrintJob, ARestartRunPrintsItsSheetsAndAsksAgain) {
  JobRun run;
  run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
  run.Answer(kCopies, "").Answer(kSide, "");
  // Starting at 5 with a count of 3 prints 5, 6 and 7, so the last sheet is start + count - 1.
  run.Answer(kRestartA, "5").Answer(kHowMany, "3").Answer(kRestartA, "0");
  run.Flip().Answer(kRestartB, "0").Remove();
  run.Print("SMITH.B07");
  EXPECT_TRUE(SameStream(run.hs.printer.bytes,
                         Download(kBooklet) + kBooklet.setUp + Sheets(kBooklet, 's', 'A', 5, 7)));
}

TEST(PlannerPrintJob, SheetsOutsideOneToTwentyAreSkipped) {
  struct Case {
    const char* restart;
    const char* howMany;
    int first;  // the sheets printed
    int last;
  };
  // A run is cut to sheets 1 to 20: 19 with 5 would reach 23 and ends at 20, while -3 with 5
  // covers -3 to 1 and prints only sheet 1. A start of 2.5 becomes 2. For 4 with 2.5 the last
  // sheet is 6, which fits 4 + 2.5 - 1 = 5.5 rounded to even; a count first rounded to 2 would end
  // at 5.
  const Case cases[] = {
      {"19", "5", 19, 20}, {"-3", "5", 1, 1},  {"25", "", 25, 20}, {"7", "0", 7, 6},
      {"2.5", "", 2, 20},  {"4", "2.5", 4, 6}, {"x", "2", 0, 1},   {"99999999999", "", 1, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.restart) + " " + tc.howMany);
    JobRun run;
    run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
    run.Answer(kCopies, "").Answer(kSide, "");
    // The count is asked for "x" too: it has the value 0 but is not taken as the typed 0 that ends
    // the side.
    run.Answer(kRestartA, tc.restart).Answer(kHowMany, tc.howMany).Answer(kRestartA, "0");
    run.Flip().Answer(kRestartB, "0").Remove();
    run.Print("SMITH.B07");
    // The max keeps the expected range from starting at sheet 0 or lower, where SheetBytes would
    // index outside its table.
    EXPECT_TRUE(SameStream(run.hs.printer.bytes,
                           Download(kBooklet) + kBooklet.setUp +
                               Sheets(kBooklet, 's', 'A', std::max(tc.first, 1), tc.last)));
  }
}

TEST(PlannerPrintJob, SideBOnlyLeavesOutTheFlipPause) {
  JobRun run;
  run.hs.dir.Write("SMITH.P03", PlannerFile('s'));
  // Without a key for it the pause would end the test.
  run.Answer(kCopies, "").Answer(kSide, "B").Answer(kRestartB, "").Remove();
  run.Print("SMITH.P03");
  EXPECT_TRUE(SameStream(run.hs.printer.bytes,
                         Download(kPocket) + kPocket.setUp + Sheets(kPocket, 's', 'B', 1, 20)));
}

TEST(PlannerPrintJob, AnUnknownSizeLetterPrintsBareLines) {
  JobRun run;
  run.hs.dir.Write("SMITH.Y07", PlannerFile('y'));
  run.Answer(kCopies, "").WholeCopy();
  run.Print("SMITH.Y07");
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, BothSides(kBare, 'y')));
  // There is no flip diagram for an unknown size, so row 17 stays blank.
  EXPECT_EQ(run.diagramAtFlip, std::string(80, ' '));
  EXPECT_EQ(run.shell.print.LoadedPlannerFont, "Y");
}

TEST(PlannerPrintJob, CopiesAreTheAnswerRoundedHalvesToEven) {
  struct Case {
    const char* answer;
    int copies;
  };
  // Halves go to the even neighbour, so 0.5 gives no copy while 1.5 and 2.5 both give two. Text
  // without a number and negative numbers give none.
  const Case cases[] = {{"0", 0}, {"none", 0}, {"0.5", 0}, {"-2", 0}, {"1.5", 2}, {"2.5", 2}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.answer);
    JobRun run;
    // Not in the current directory: a copy would take it out of the archive.
    run.hs.commands.onRun = [&run](const Command&) {
      run.hs.dir.Write("SMITH.W03", PlannerFile('w'));
      return 0;
    };
    run.Answer(kCopies, tc.answer);
    for (int copy = 0; copy < tc.copies; ++copy) run.WholeCopy();
    run.Print("SMITH.W03");
    // Download and set-up are expected once however many copies follow, and also when there are
    // none.
    std::string expected = Download(kWallet) + kWallet.setUp;
    for (int copy = 0; copy < tc.copies; ++copy) expected += BothSides(kWallet, 'w');
    EXPECT_TRUE(SameStream(run.hs.printer.bytes, expected));
    // Taken out of the archive once, before anything is printed (also when
    // no copy follows), and deleted again.
    EXPECT_EQ(run.hs.commands.commands.size(), 1u);
    EXPECT_FALSE(run.hs.dir.Exists("SMITH.W03"));
  }
}

TEST(PlannerPrintJob, EscAndMinusStopTheRunBeforeItsNextSheet) {
  struct Case {
    const char* name;
    const char* restart;  // of side A
    std::string expectedSideA;
  };
  // Both runs are stopped at sheet 7. They differ in what comes next: a full run moves on to the
  // flip pause, a restart run returns to its restart question.
  const Case cases[] = {
      {"a full run goes on with side B", "", Sheets(kBooklet, 's', 'A', 1, 7)},
      {"a restart run asks again", "5", Sheets(kBooklet, 's', 'A', 5, 7)},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    JobRun run;
    run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
    run.Answer(kCopies, "").Answer(kSide, "").Answer(kRestartA, tc.restart);
    if (*tc.restart) run.Answer(kHowMany, "");
    // The key comes while the number 7 is the last thing on the row. Sheet 7 is still expected
    // whole and sheet 8 not at all, since a cancel takes effect between sheets.
    run.CancelWhenTheCursorFollows(" 7 ");
    if (*tc.restart) run.Answer(kRestartA, "0");
    run.Flip();
    if (*tc.restart)
      run.Answer(kRestartB, "0");
    else
      run.Answer(kRestartB, "");
    run.Remove();
    run.Print("SMITH.B07");
    const std::string setUp = Download(kBooklet) + kBooklet.setUp;
    EXPECT_TRUE(SameStream(run.printedAtFlip, setUp + tc.expectedSideA));
    EXPECT_TRUE(SameStream(
        run.hs.printer.bytes,
        setUp + tc.expectedSideA + (*tc.restart ? "" : Sheets(kBooklet, 's', 'B', 1, 20))));
  }
}

TEST(PlannerPrintJob, TheStatusLineShowsWhileARunPrintsAndGoesAfterIt) {
  JobRun run;
  run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
  std::string during;
  run.Answer(kCopies, "").Answer(kSide, "").Answer(kRestartA, "");
  // The status line is stored at every look, so the value kept is the one seen with sheet 3 on the
  // screen, in the middle of the run.
  run.hs.script().When([&](const Console& c) {
    during = c.Text(25);
    return c.Text(c.Row(), 1, c.Column() - 1).ends_with(" 3 ");
  });
  run.Flip();
  std::string afterRun;
  run.hs.script().When([&](const Console& c) {
    afterRun = c.Text(25);
    return Asking(kRestartB)(c);
  });
  // Typed directly instead of through Answer, because the condition above also has to record row
  // 25.
  run.hs.script().Type("0").Type(KeyEnter);
  run.Remove();
  run.Print("SMITH.B07");
  // 20 blanks, 45 characters of text and 15 blanks fill the 80 columns.
  EXPECT_EQ(during, std::string(20, ' ') + " Press `ESC' to interrupt or cancel printing." +
                        std::string(15, ' '));
  EXPECT_EQ(afterRun, std::string(80, ' '));
  EXPECT_EQ(run.hs.ColoursAt(25, 1), "0/7");
}

TEST(PlannerPrintJob, ARecordWithoutItsCrLfIsReadAgainAndCounted) {
  // The first line read (page 80, line 1) lacks its CR LF until the third
  // read, and line 2 of page 1 always lacks it.
  class MendedOnThirdRead : public FileFaults {
   public:
    MendedOnThirdRead(const test::TempDir& dir, std::string good)
        : dir_(dir), good_(std::move(good)) {}
    int Fault(FileCall call, std::string_view name) override {
      // The name is tested before the count goes up, so reads of other files, such as the
      // softfont, do not shift which read mends the record.
      if (call == FileCall::kReadAt && name == "SMITH.B07" && ++reads_ == 3) {
        std::string file = dir_.Read("SMITH.B07");
        const std::size_t at = static_cast<std::size_t>(79 * kLines) * 52;
        file.replace(at, 52, good_);
        dir_.Write("SMITH.B07", file);
      }
      // Zero lets the read go ahead; this class alters the file but never makes a call fail.
      return 0;
    }

   private:
    const test::TempDir& dir_;
    std::string good_;
    int reads_ = 0;
  };
  std::string file = PlannerFile('s');
  file.replace(static_cast<std::size_t>(79 * kLines) * 52 + 50, 2, "~~");
  // Here the CR is present and only the LF is wrong, which must count as a missing CR LF just the
  // same.
  file.replace(52 + 50, 2, "\r~");
  JobRun run;
  run.hs.dir.Write("SMITH.B07", file);
  MendedOnThirdRead faults(run.hs.dir, Record('s', 80, 1));
  run.hs.files.SetFaults(&faults);
  run.Answer(kCopies, "").WholeCopy();
  run.Print("SMITH.B07");
  // Both lines go out with their 50 characters and CR LF.
  EXPECT_TRUE(SameStream(run.hs.printer.bytes,
                         Download(kBooklet) + kBooklet.setUp + BothSides(kBooklet, 's')));
  // Eleven marks: two rereads until the first line is mended on its third read, and nine for the
  // line that stays bad, after which the job gives up on it. Both pages belong to sheet 1, so the
  // marks stand between 1 and 2.
  EXPECT_NE(run.screenAtFlip.find(" 1 @@@@@@@@@@@ 2  3 "), std::string::npos) << run.screenAtFlip;
  EXPECT_NE(run.report.find("@  11 rereads after missing CR+LF!"), std::string::npos) << run.report;
}

TEST(PlannerPrintJob, ACancelEndsTheRereadingAndTheRun) {
  std::string file = PlannerFile('s');
  file.replace(static_cast<std::size_t>(79 * kLines) * 52 + 50, 2, "~~");  // page 80, line 1
  JobRun run;
  run.hs.dir.Write("SMITH.B07", file);
  run.Answer(kCopies, "").Answer(kSide, "").Answer(kRestartA, "");
  // ESC is typed after the first reread mark, while the line would still have further rereads to
  // come; the report therefore counts 1 and not 9.
  run.CancelWhenTheCursorFollows(" 1 @");
  run.Flip().Answer(kRestartB, "").Remove();
  run.Print("SMITH.B07");
  // The line goes out as it was read; the sheet is finished, the next one
  // not begun, and side B follows as after any run.
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, Download(kBooklet) + kBooklet.setUp +
                                                   SheetBytes(kBooklet, 's', 'A', 1) +
                                                   Sheets(kBooklet, 's', 'B', 1, 20)));
  EXPECT_NE(run.report.find("@  1 rereads after missing CR+LF!"), std::string::npos) << run.report;
}

TEST(PlannerPrintJob, ADiskReadErrorIsReportedReadAgainAndCounted) {
  JobRun run;
  run.hs.dir.Write("SMITH.B07", PlannerFile('s'));
  test::InjectedFaults faults;
  // The failing read is the first line of page 80. The left page sequence has gone out by then,
  // but no text yet.
  faults.FailNth(FileCall::kReadAt, "SMITH.B07", err::kDiskMedia, 1);
  run.hs.files.SetFaults(&faults);
  run.Answer(kCopies, "").Answer(kSide, "").Answer(kRestartA, "");
  run.hs.script()
      .WhenRowShows(1, "Disk read error was encountered.  Press ENTER to continue.")
      .Type(KeyEnter);
  run.Flip().Answer(kRestartB, "").Remove();
  run.Print("SMITH.B07");
  std::string sideA = Sheets(kBooklet, 's', 'A', 1, 20);
  // The side begins with the left page sequence, so its length is the place where the failed read
  // interrupted the stream.
  sideA.insert(kBooklet.left.size(), "\x1b(1X");  // the font chosen again after the message
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, Download(kBooklet) + kBooklet.setUp + sideA +
                                                   Sheets(kBooklet, 's', 'B', 1, 20)));
  EXPECT_NE(run.report.find("*  1 rereads after disk media errors!"), std::string::npos)
      << run.report;
  // A media error has its own mark and count and must not be added to the CR LF rereads.
  EXPECT_EQ(run.report.find("CR+LF"), std::string::npos) << run.report;
}

TEST(PlannerPrintJob, AShortPlannerFileEndsWithEveryLineItLacksCounted) {
  JobRun run;
  // Two whole pages, then half a record.
  run.hs.dir.Write("SHORT.Y01", PlannerFile('s').substr(0, 2 * kLines * 52 + 26));
  run.Answer(kCopies, "")
      .Answer(kSide, "B")
      .Answer(kRestartB, "1")
      .Answer(kHowMany, "1")
      .Answer(kRestartB, "0");
  run.Remove();
  run.Print("SHORT.Y01");
  // Side B of sheet 1: page 2 as it is, page 79 beyond the end: bare CR LF.
  std::string page79;
  for (int line = 0; line < kLines; ++line) page79 += "\r\n";
  // The half record belongs to page 3, which this sheet side does not use. The size letter Y has
  // no softfont or set-up, so the stream begins directly with page 2.
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, Page('s', 2) + page79 + "\f"));
  // 74 missing lines with nine rereads apiece make 666.
  EXPECT_NE(run.report.find("@  666 rereads after missing CR+LF!"), std::string::npos)
      << run.report;
}

TEST(PlannerPrintJob, APrinterThatCannotBeUsedEndsTheJobAfterOneMessageAndOneKey) {
  // With the softfont to download first, and with it downloaded already in
  // the batch (the first byte then goes out under the module handler).
  for (const bool fontLoaded : {false, true}) {
    SCOPED_TRACE(fontLoaded);
    JobRun run;
    run.hs.dir.Write("SMITH.B07", PlannerFile('o'));
    // Pretends that an earlier planner of the batch has already downloaded this font, so the job
    // skips the download and fails on a later byte.
    if (fontLoaded) run.shell.print.LoadedPlannerFont = "B";
    run.hs.printer.LoseForGood("LPT1.PRN: Permission denied", err::kPermissionDenied);
    run.hs.script()
        .WhenRowShows(1, "Cannot print to LPT1.PRN: Permission denied.  Press ENTER.")
        .Type(KeyEnter);
    run.Print("SMITH.B07");
    EXPECT_EQ(run.hs.printer.bytes, "");
    EXPECT_TRUE(run.hs.dir.Exists("SMITH.B07"));
    // A second planner of the batch asks nothing either.
    PlannerPrintJob(run.shell, "SMITH.B07");
    // The script has no steps left by now, so the second call can only return if it neither asks a
    // question nor shows the message again.
    EXPECT_TRUE(run.hs.script().Finished());
  }
}

TEST(PlannerPrintJob, APlannerThatCannotBeHadEndsTheJobBeforeAnyByteIsSent) {
  // The archiver's exit status tells why, where it tells anything.
  struct Case {
    const char* method;
    int status;
    const char* box;
  };
  for (const Case& c :
       {Case{"LZH", 1, "I tried to find file SMITH.B07 but"},
        Case{"lzh", 0, "I tried to find file SMITH.B07 but"},
        Case{"ZOO", 81, "I tried to unpack SMITH.B07 (unknown packing method) but"},
        Case{"ZIP", 2, "I tried to unpack SMITH.B07 (damaged in the archive) but"},
        Case{"ZIP", 51, "I tried to unpack SMITH.B07 (damaged in the archive) but"}}) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.status));
    JobRun run;
    run.shell.options.archiveMethod = c.method;
    // The archiver played here writes no file, so the planner stays missing even with status 0.
    // The status only selects the wording of the box.
    run.hs.commands.status = c.status;
    // A planner of the same name but another extension; it must survive the clean-up after a
    // failed extraction.
    run.hs.dir.Write("SMITH.B03", PlannerFile('o'));
    run.hs.script().WhenRowShows(9, c.box).Type(KeyEnter);
    run.Print("SMITH.B07");
    EXPECT_EQ(run.hs.printer.bytes, "");
    // The next planner of the batch still downloads its softfont.
    EXPECT_EQ(run.shell.print.LoadedPlannerFont, "");
    EXPECT_TRUE(run.hs.dir.Exists("SMITH.B03"));
    EXPECT_EQ(run.hs.dir.Read("ZODIAC.07L"), FontBytes("ZODIAC.07L"));
    EXPECT_TRUE(run.hs.script().Finished());
  }
}

TEST(TypedNumber, ReadsTheNumberAnAnswerBeginsWithAndRoundsItHalvesToEven) {
  struct Case {
    std::string text;
    int whole;
  };
  // Reading stops at the first character that cannot continue a plain decimal number: "1.5.5" is
  // 1.5 and rounds to 2, and "1e3" is 1 because exponents are not read. A sign must touch its
  // digits. Values too large for a double end at the limits 32767 and -32768, and one too small
  // becomes 0.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"  12 sheets", 12},
      {"+3", 3},
      {"-2.5", -2},
      {"3.5", 4},
      {".5", 0},
      {"1.5.5", 2},
      {"1e3", 1},
      {"- 4", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {std::string(400, '9'), 32767},
      {"-" + std::string(400, '9'), -32768},
      {"0." + std::string(400, '0') + "1", 0},
  };
  for (const Case& tc : cases) EXPECT_EQ(RoundedWhole(TypedValue(tc.text)), tc.whole) << tc.text;
}

// A batch from the picker: the planners are listed by the archiver the
// test plays, and are in the current directory or come out of the archive
// when the archiver is asked for them.
struct BatchRun : JobRun {
  explicit BatchRun(std::vector<std::pair<std::string, char>> planners, bool inDirectory = true) {
    std::string listing;
    for (const auto& [name, tag] : planners) {
      if (inDirectory) hs.dir.Write(name, PlannerFile(tag));
      // The name comes last on the line, and the size is that of a full planner file.
      listing += "  307840  Stored   307840   0%  12-20-26  22:29  7b0f1e2a  " + name + "\r\n";
    }
    // The listing and the planners are captured by value because the function is called long after
    // this constructor has returned.
    hs.commands.onRun = [this, listing, planners](const Command& c) {
      // A command with an output file is the listing request; any other is taken as an extraction
      // whose last argument names the planner.
      if (!c.outputFile.empty()) {
        hs.dir.Write(c.outputFile, listing);
        return 0;
      }
      const Console& screen = hs.screen();
      // Noted while the archiver runs, since the job restores the scroll window afterwards. Its
      // output must start at row 10, in a window of rows 10 to 25, with the cursor hidden.
      extractedBelowRow9 = screen.ScrollTop() == 10 && screen.ScrollBottom() == 25 &&
                           screen.Row() == 10 && !screen.CursorVisible();
      for (const auto& [name, tag] : planners)
        if (c.arguments.back() == name) hs.dir.Write(name, PlannerFile(tag));
      return 0;
    };
  }
  bool extractedBelowRow9 = false;
};

TEST(PrintSeveralPlanners, ListsAndExtractsThroughTheArchiverOfEachMethod) {
  struct Case {
    const char* method;
    const char* listing;
    const char* extraction;
  };
  const Case cases[] = {
      {"ARC", "PKARC -v PLANNERS *.* > PLANNERS.DIR", "PKXARC PLANNERS SMITH.B07"},
      {"LZH", "LHARC PLANNERS *.* > PLANNERS.DIR", "LHARC e PLANNERS SMITH.B07"},
      {"ZIP", "PKZIP -v PLANNERS *.* > PLANNERS.DIR", "PKUNZIP PLANNERS SMITH.B07"},
      {"ZOO", "ZOO -l PLANNERS *.* > PLANNERS.DIR", "ZOO -e PLANNERS SMITH.B07"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.method);
    BatchRun run({{"SMITH.B07", 's'}}, false);
    run.shell.options.archiveMethod = tc.method;
    // ENTER marks the only planner in the list and ESC leaves the picker, which starts the
    // printing.
    run.hs.script().Type(KeyEnter).Type(KeyEsc);
    run.Answer(kCopies, "2").WholeCopy().WholeCopy();
    PrintSeveralPlanners(run.shell);
    EXPECT_TRUE(run.hs.script().Finished());
    // Taken out once for both copies, shown below the job's text, and
    // deleted after the job.
    EXPECT_EQ(run.hs.commands.Lines(), (std::vector<std::string>{tc.listing, tc.extraction}));
    EXPECT_TRUE(run.extractedBelowRow9);
    EXPECT_TRUE(SameStream(
        run.hs.printer.bytes,
        Download(kBooklet) + kBooklet.setUp + BothSides(kBooklet, 's') + BothSides(kBooklet, 's')));
    EXPECT_FALSE(run.hs.dir.Exists("SMITH.B07"));
    EXPECT_FALSE(run.hs.dir.Exists("PLANNERS.DIR"));
  }
}

TEST(PrintSeveralPlanners,
     PrintsTheMarkedPlannersInListOrderDownloadingAFontOnlyWhenTheSizeChanges) {
  // The archiver names CCC first, but the expected stream runs AAA, BBB, CCC: the picker sorts its
  // list, and printing follows that order rather than the archiver's or the order of marking.
  BatchRun run({{"CCC.P03", 'c'}, {"AAA.B07", 'a'}, {"BBB.B01", 'b'}, {"DDD.W05", 'd'}});
  run.shell.print.LoadedPlannerFont = "B";  // from a batch before
  // Mark the first three, leave DDD.
  run.hs.script().Type(KeyEnter).Type(KeyDown).Type(KeyEnter).Type(KeyDown).Type(KeyEnter).Type(
      KeyEsc);
  for (int planner = 0; planner < 3; ++planner) run.Answer(kCopies, "").WholeCopy();
  PrintSeveralPlanners(run.shell);
  EXPECT_TRUE(run.hs.script().Finished());
  // AAA gets a download although font B was noted as loaded, because a new batch starts without
  // that knowledge. BBB has the same size and gets only the set-up, while CCC changes the size and
  // needs its own font. DDD was not marked and is absent.
  EXPECT_TRUE(SameStream(run.hs.printer.bytes, Download(kBooklet) + kBooklet.setUp +
                                                   BothSides(kBooklet, 'a') + kBooklet.setUp +
                                                   BothSides(kBooklet, 'b') + Download(kPocket) +
                                                   kPocket.setUp + BothSides(kPocket, 'c')));
  // Only the listing runs, because the marked planners are already in the directory.
  EXPECT_EQ(run.hs.commands.Lines(), std::vector<std::string>{"LHARC PLANNERS *.* > PLANNERS.DIR"});
  EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
}

// Each batch the menu starts is a stream of its own, beginning with its
// font download although the batch before left that font in the printer.
TEST(PrintSeveralPlanners, EachBatchFromTheMenuIsAStreamOfItsOwn) {
  BatchRun run({{"AAA.B07", 'a'}});
  for (int batch = 0; batch < 2; ++batch) {
    // The keys for both batches are queued before the first one starts; the second batch picks up
    // where the first left the script.
    run.hs.script().Type(KeyEnter).Type(KeyEsc);
    run.Answer(kCopies, "").WholeCopy();
  }
  for (int batch = 0; batch < 2; ++batch) {
    run.shell.state.CurrentMenu = kOtherMenu;
    run.shell.state.CurrentItem = 5;  // "Print several planners"
    DispatchItem(run.shell);
  }
  EXPECT_TRUE(run.hs.script().Finished());
  const std::string one = Download(kBooklet) + kBooklet.setUp + BothSides(kBooklet, 'a');
  const std::vector<std::string> streams = run.hs.printer.Streams();
  // The end of a batch closes its stream, so after two batches a third one is open and still
  // empty.
  ASSERT_EQ(streams.size(), 3u);
  EXPECT_TRUE(SameStream(streams[0], one));
  EXPECT_TRUE(SameStream(streams[1], one));
  EXPECT_TRUE(streams[2].empty());
  EXPECT_TRUE(run.shell.print.LoadedPlannerFont.empty());
}

TEST(PrintAPlanner, ListsThePlannersOfThePersonChosenLast) {
  struct Case {
    const char* person;
    const char* pattern;
  };
  // The trailing blanks of the name are dropped before ".*" is added. With no name the pattern
  // takes in every planner.
  for (const Case& tc : {Case{"SMITH   ", "SMITH.*"}, Case{"", "*.*"}}) {
    SCOPED_TRACE(tc.pattern);
    // With no planners the listing file is empty, which leads to the message box instead of the
    // picker.
    BatchRun run({});
    run.shell.currentNatalName = tc.person;
    run.hs.script().WhenRowShows(9, "I tried to find planners to print but").Type(KeyEnter);
    PrintAPlanner(run.shell);
    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_EQ(
        run.hs.commands.Lines(),
        std::vector<std::string>{"LHARC PLANNERS " + std::string(tc.pattern) + " > PLANNERS.DIR"});
    // Looks at the writes rather than the bytes, so even an empty write to the printer would be
    // noticed.
    EXPECT_TRUE(run.hs.printer.writes.empty());
  }
}

// The sample planner job with its prompt taken and one whole copy asked for.
void PrintOneSampleCopy(JobRun& run) {
  test::ScriptedKeys& script = run.hs.script();
  // The prompt throws away keys typed earlier, so ENTER has to wait until at least one discard has
  // been counted as well as for the text.
  script.When([&script](const Console& c) {
    return script.Discards() >= 1 && Shows(c, "Ready to print a sample Orbidex Planner.");
  });
  script.Type(KeyEnter);
  run.Answer(kCopies, "").WholeCopy();
  PrintSamplePlanner(run.shell);
  EXPECT_TRUE(script.Finished());
}

TEST(PrintSamplePlanner, PrintsSampleB07AfterThePrinterPromptWithItsFontDownloadedAgain) {
  struct Case {
    const char* name;
    bool inDirectory;
  };
  for (const Case& tc :
       {Case{"from the current directory", true}, Case{"from the archive", false}}) {
    SCOPED_TRACE(tc.name);
    JobRun run;
    // Although the font is noted as loaded, the sample job is expected to send it again.
    run.shell.print.LoadedPlannerFont = "B";
    if (tc.inDirectory) run.hs.dir.Write("SAMPLE.B07", PlannerFile('x'));
    // Set in both cases, but the list of command lines checked below shows that it runs only when
    // the file is not in the directory.
    run.hs.commands.onRun = [&run](const Command&) {
      run.hs.dir.Write("SAMPLE.B07", PlannerFile('x'));
      return 0;
    };
    PrintOneSampleCopy(run);
    EXPECT_TRUE(SameStream(run.hs.printer.bytes,
                           Download(kBooklet) + kBooklet.setUp + BothSides(kBooklet, 'x')));
    EXPECT_EQ(run.hs.commands.Lines(),
              tc.inDirectory ? std::vector<std::string>{}
                             : std::vector<std::string>{"LHARC e PLANNERS SAMPLE.B07"});
    // A sample taken out of the archive is deleted after the job, while one that was there before
    // is kept.
    EXPECT_EQ(run.hs.dir.Exists("SAMPLE.B07"), tc.inDirectory);
    EXPECT_EQ(run.shell.handler, FailureHandler::kModule);
  }
}

// SAMPLE.PDF is rendered from a stream the build makes without the shell;
// it must be the very stream the shell sends for one copy of SAMPLE.B07.
TEST(PrintSamplePlanner, TheBuildsSampleStreamIsWhatTheShellSends) {
  const std::filesystem::path package(ORBIDEX_PACKAGE_DIR);
  const std::string planner = test::ReadWholeHostFile(package / "SAMPLE.B07");
  const std::string font = test::ReadWholeHostFile(package / "ZODIAC.07L");
  std::string expected, error;
  ASSERT_TRUE(render::PlannerJobStream('B', planner, font, expected, error)) << error;

  JobRun run;
  run.hs.dir.Write("SAMPLE.B07", planner);
  // Replaces the fixture font that JobRun wrote, so that both streams are built from the same
  // packaged font.
  run.hs.dir.Write("ZODIAC.07L", font);
  PrintOneSampleCopy(run);
  // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both streams, several
  // hundred thousand bytes, on a failure.
  EXPECT_TRUE(run.hs.printer.bytes == expected) << "the streams differ";
}

TEST(PrintSamplePlanner, EscOnThePrinterPromptPrintsNothing) {
  JobRun run;
  run.hs.dir.Write("SAMPLE.B07", PlannerFile('x'));
  test::ScriptedKeys& script = run.hs.script();
  // ESC too must wait for the discard, or the prompt would throw it away and go on waiting.
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEsc);
  PrintSamplePlanner(run.shell);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(run.hs.printer.writes.empty());
  // Leaving at the prompt marks the menu as no longer on the screen, just as a finished job does.
  EXPECT_EQ(run.shell.state.MenuOnScreen, -1);
}

}  // namespace
}  // namespace orbidex
