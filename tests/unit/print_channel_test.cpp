// The printer channel: raw copies in blocks, the printer messages of
// PrinterTrouble and the job going on after ENTER.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/keys.h"
#include "print/esc_interruption.h"
#include "print/print_file_raw.h"
#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "support/headless.h"
#include "support/print_fixtures.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// n bytes that tell their position apart: block k is filled with letter k.
std::string Blocks(std::size_t n) {
  std::string bytes;
  // Index 1023 still gives 'A' and index 1024 gives 'B', so 2100 bytes are 1024 of A, 1024 of B
  // and 52 of C. A block that is lost, swapped or sent twice therefore changes the text that the
  // tests compare.
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>('A' + (i / 1024) % 26);
  return bytes;
}

// Joined bytes can't show where one write ended and the next began, so the length of each captured
// write is listed in the order sent.
std::vector<std::size_t> WriteSizes(const test::CapturingPrinter& printer) {
  std::vector<std::size_t> sizes;
  for (const std::string& w : printer.writes) sizes.push_back(w.size());
  return sizes;
}

// The lengths sit on both sides of the block limit. An empty file makes no write at all, 1024
// bytes make one write with no empty one after it, and 3000 bytes make 1024 + 1024 + 952.
TEST(PrintFileRaw, SendsTheFileUnchangedIn1024ByteBlocks) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> writes;
  };
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {1024, {1024}},
      {1025, {1024, 1}},
      {2048, {1024, 1024}},
      {3000, {1024, 1024, 952}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.length);
    HeadlessShell hs;
    // The 2048-byte case takes its bytes from the softfont fixture instead of letters. The fixture
    // must hold at least 2048 bytes: substr would quietly return fewer, and the expected two full
    // writes would not come.
    const std::string bytes =
        tc.length == 2048 ? test::FixtureSoftfont().substr(0, 2048) : Blocks(tc.length);
    hs.dir.Write("DATA.BIN", bytes);
    // Starting from a handler other than the one expected at the end makes the later check prove
    // that the copy itself sets kModule.
    hs.shell->handler = FailureHandler::kPrinter;
    PrintFileRaw(*hs.shell, "DATA.BIN");
    EXPECT_EQ(hs.printer.bytes, bytes);
    EXPECT_EQ(WriteSizes(hs.printer), tc.writes);
    EXPECT_EQ(hs.shell->handler, FailureHandler::kModule);
    EXPECT_EQ(hs.shell->state.LastErrorCode, 0);
    EXPECT_TRUE(hs.speaker.tones.empty());
  }
}

// The file is deliberately not created. The report waits on row 9 for one ENTER, and afterwards
// neither an error code nor the printer handler may be left over for the next step.
TEST(PrintFileRaw, AFileThatCannotBeOpenedIsReportedAndNothingIsSent) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  hs.shell->handler = FailureHandler::kPrinter;
  hs.script().WhenRowShows(9, "I tried to read NOPE.DOC but").Type(KeyEnter);
  PrintFileRaw(*hs.shell, "NOPE.DOC");
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_TRUE(hs.printer.writes.empty());
  EXPECT_EQ(hs.shell->state.LastErrorCode, 0);
  EXPECT_EQ(hs.shell->handler, FailureHandler::kModule);
}

// Only PrintLine adds CR LF, for an empty line too. The 300-character text checks that no line
// break is put into a long run of output.
TEST(PrinterChannel, TextsGoOutAsTheyAreAndLinesEndInCrLf) {
  HeadlessShell hs;
  PrintText(*hs.shell, "\x1b(1X");
  PrintLine(*hs.shell, "ab");
  PrintLine(*hs.shell, "");
  PrintText(*hs.shell, std::string(300, 'x'));
  EXPECT_EQ(hs.printer.bytes, "\x1b(1Xab\r\n\r\n" + std::string(300, 'x'));
}

// A three-block copy whose second block fails with `code` after taking its
// first 3 bytes, with the job's text in the title colours and its cursor
// at row 7, column 12.
struct TroubleRun {
  explicit TroubleRun(int code) {
    ApplyColourScheme(shell);
    hs.dir.Write("DATA.BIN", file);
    // The title colours read back as 15/1 and the message colours as 14/4, so a test can tell
    // whether row 1 was blanked in the job's colours or in the message's.
    SelectJobTextColours(shell, ColourRole::kTitle);
    shell.screen().ClearScreen();
    shell.screen().Locate(7, 12);
    // Writes count from 0, so 1 is the second block. With 3 of its 1024 bytes taken, 1021 are
    // still owed when the message appears.
    hs.printer.FailWrite(1, code, 3);
  }
  // Members are initialised in this order and before the constructor's body runs. The shell
  // reference is taken from hs, so hs has to stay declared ahead of it.
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  // 2100 bytes make blocks of 1024, 1024 and 52, so one block still follows the failing one and
  // shows whether the job goes on.
  const std::string file = Blocks(2100);
};

TEST(PrinterTrouble, ShowsTheMessageForEachCodeOnRow1AndTheJobGoesOnAfterEnter) {
  struct Case {
    int code;
    std::string message;
    // Expected DiskRereadCount after the copy; only the disk media code raises it.
    int rereads;
  };
  const Case cases[] = {
      {err::kDiskMedia, "Disk read error was encountered.", 1},
      {err::kDeviceFault, "Printer is not ready.", 0},
      {err::kOutOfPaper, "Printer is out of paper.", 0},
      {err::kDeviceTimeout, "Waiting to print.", 0},
      {err::kDeviceIo, "Waiting to print.", 0},
      {err::kDeviceUnavailable, "Waiting to print.", 0},
      {err::kDiskFull, "Waiting to print.", 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.code);
    TroubleRun run(tc.code);
    // The full text also gives the column of its last character. "Printer is not ready." has 21
    // characters and the prompt with its two spaces 26, so the message ends in column 47 and 33
    // blanks fill the row.
    const std::string shown = tc.message + "  Press ENTER to continue.";
    std::string row1;
    std::string colours;
    run.hs.script()
        .When([&](const Console& c) {
          if (c.Text(1).find("Press ENTER") == std::string::npos) return false;
          row1 = c.Text(1);
          colours =
              run.hs.ColoursAt(1, 1) + " " + run.hs.ColoursAt(1, static_cast<int>(shown.size()));
          return true;
        })
        .TypeText("ok")
        .WhenRowShows(1, shown + "ok")  // the typing is echoed after the prompt
        .Type(KeyEnter);
    PrintFileRaw(run.shell, "DATA.BIN");

    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_EQ(row1, shown + std::string(80 - shown.size(), ' '));
    EXPECT_EQ(colours, "14/4 14/4");
    EXPECT_EQ(run.hs.screen().Text(1), std::string(80, ' '));
    EXPECT_EQ(run.hs.ColoursAt(1, 1), "15/1");
    EXPECT_EQ(run.hs.ColoursAt(1, 80), "15/1");
    // Neither the echoed typing nor the ENTER that ends it may spill onto the row below.
    EXPECT_EQ(run.hs.screen().Text(2), std::string(80, ' '));
    // The cursor is back where TroubleRun put it, so the job's next text lands where it would have
    // without the message.
    EXPECT_EQ(run.hs.screen().Row(), 7);
    EXPECT_EQ(run.hs.screen().Column(), 12);
    // The rest of the failed block goes out after ENTER: no byte twice,
    // none lost, and no font re-selection in the middle of the stream.
    EXPECT_EQ(run.hs.printer.bytes, run.file);
    EXPECT_EQ(run.shell.print.DiskRereadCount, tc.rereads);
    std::vector<test::RecordedTone> beeps;
    // One message sounds the attention tones three times over, whatever the code.
    for (int i = 0; i < 3; ++i)
      for (const auto& t : test::AttentionTones()) beeps.push_back(t);
    EXPECT_EQ(run.hs.speaker.tones, beeps);
    EXPECT_EQ(run.shell.state.LastErrorCode, 0);
  }
}

// The second and third blocks fail in the same copy, each with its own message. Sending the rest
// of the second block again is no write of its own, so the third block keeps index 2 and the count
// ends at 2.
TEST(PrinterTrouble, EveryDiskReadErrorCountsOnce) {
  TroubleRun run(err::kDiskMedia);
  run.hs.printer.FailWrite(2, err::kDiskMedia);  // the third block
  run.hs.script()
      .WhenRowShows(1, "Disk read error")
      .Type(KeyEnter)
      .WhenRowShows(1, "Disk read error")
      .Type(KeyEnter);
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.shell.print.DiskRereadCount, 2);
}

// "Printer is out of paper." and its prompt fill 50 columns, so at most 30 of the 40 typed letters
// fit on the row. ENTER must still be taken after the surplus ones.
TEST(PrinterTrouble, TypingStopsAtTheEndOfRow1) {
  TroubleRun run(err::kOutOfPaper);
  run.hs.script().TypeText(std::string(40, 'z')).Type(KeyEnter);
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_EQ(run.hs.screen().Text(1), std::string(80, ' '));
  EXPECT_EQ(run.hs.screen().Text(2), std::string(80, ' '));
}

TEST(PrinterTrouble, ARestThePrinterRefusesAgainIsAskedForUntilItGoesOut) {
  TroubleRun run(err::kDeviceTimeout);
  // The first two resends fail and the third succeeds. That makes three messages in all: one for
  // the write that failed and one for each refused resend, worded by the newest code.
  run.hs.printer.FailResends(2, err::kOutOfPaper);
  run.hs.script()
      .WhenRowShows(1, "Waiting to print.")
      .Type(KeyEnter)
      .WhenRowShows(1, "Printer is out of paper.")
      .Type(KeyEnter)
      .WhenRowShows(1, "Printer is out of paper.")
      .Type(KeyEnter);
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.hs.printer.bytes, run.file);
  EXPECT_EQ(run.hs.printer.resends, 3);
  EXPECT_EQ(run.hs.printer.writes.size(), 3u);  // the job went on with the third block
  EXPECT_EQ(run.hs.screen().Text(1), std::string(80, ' '));
}

TEST(PrinterTrouble, AFailedReselectionBringsTheMessageBackInsteadOfNestingOne) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  // The selection is the four bytes ESC ( 1 X. The printer takes two of them and the other two are
  // owed.
  hs.printer.FailWrite(0, err::kDeviceTimeout, 2);
  // A disk read failed: nothing of the printer's is owed, so the font is
  // selected again; the printer takes part of that, and the rest follows
  // after the next ENTER.
  hs.script()
      .WhenRowShows(1, "Disk read error was encountered.")
      .Type(KeyEnter)
      .WhenRowShows(1, "Waiting to print.")
      .Type(KeyEnter);
  PrinterTrouble(*hs.shell, err::kDiskMedia);
  EXPECT_TRUE(hs.script().Finished());
  // A single write shows that the selection was not started afresh after the second ENTER; its
  // last two bytes went out as a resend. A new selection would leave a broken sequence in front of
  // a whole one.
  EXPECT_EQ(hs.printer.writes, std::vector<std::string>{"\x1b(1X"});
  EXPECT_EQ(hs.printer.bytes, "\x1b(1X");
  EXPECT_FALSE(hs.shell->print.TroubleShowing);
}

TEST(PrinterTrouble, ACancelledJobIsAskedNothingAndTheRestGoesOutWithTheNextStep) {
  // The script has no key: a message would run it out.
  TroubleRun run(err::kDeviceTimeout);
  // The limit is far above what the copy could ask for, so a resend made by mistake would fail and
  // be counted instead of passing unnoticed.
  run.hs.printer.FailResends(1000, err::kDeviceTimeout);
  run.shell.print.PrintCancelled = true;
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_TRUE(run.hs.speaker.tones.empty());
  EXPECT_EQ(run.hs.printer.resends, 0);
  // Cancelling does not cut this copy short: the owed 1021 bytes go out ahead of the third block,
  // so the file arrives whole and in order.
  EXPECT_EQ(run.hs.printer.bytes, run.file);
}

TEST(PrinterTrouble, EscAtTheMessageCancelsTheJobAndNothingIsAskedAgain) {
  // With the ESC trap armed (a planner run) or not (a softfont download),
  // ESC answers the message itself rather than opening the ESC dialogue.
  for (const bool trapArmed : {false, true}) {
    SCOPED_TRACE(trapArmed);
    TroubleRun run(err::kDeviceTimeout);
    // With every write failing, the third block and the text after the copy fail too. The script
    // holds one ESC only, so a second message would find no key to answer it.
    run.hs.printer.FailEveryWrite(err::kDeviceTimeout);
    if (trapArmed) EscTrapOn(run.shell);
    run.hs.script().WhenRowShows(1, "Waiting to print.  Press ENTER to continue.").Type(KeyEsc);
    PrintFileRaw(run.shell, "DATA.BIN");
    PrintText(run.shell, "more");
    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_TRUE(run.shell.print.PrintCancelled);
    // The trap ends up off even in the round that armed it, since the job is already cancelled.
    EXPECT_FALSE(run.shell.keys().TrapArmed(TrapKey::kEsc));
    EXPECT_EQ(run.hs.printer.resends, 0);
    EXPECT_EQ(run.hs.screen().Text(1), std::string(80, ' '));
    // substr counts from 0, so the 51-character notice begins in column 7 of row 25.
    EXPECT_EQ(run.hs.screen().Text(25).substr(6, 51),
              "You pressed `ESC' to cancel printing.  Please wait.");
    EXPECT_EQ(run.hs.screen().Row(), 7);
    EXPECT_EQ(run.hs.screen().Column(), 12);
  }
}

// The counterpart of the ESC test: after ENTER the job goes on, so ESC must still be able to
// interrupt it.
TEST(PrinterTrouble, EnterAtTheMessageKeepsTheEscTrapArmed) {
  TroubleRun run(err::kOutOfPaper);
  EscTrapOn(run.shell);
  run.hs.script().WhenRowShows(1, "Printer is out of paper.").Type(KeyEnter);
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_TRUE(run.shell.keys().TrapArmed(TrapKey::kEsc));
  EXPECT_FALSE(run.shell.print.PrintCancelled);
  EXPECT_EQ(run.hs.printer.bytes, run.file);
}

TEST(PrinterTrouble, APrinterThatCannotBeUsedIsToldOnceAndTheJobIsCancelled) {
  // Lost before the first byte, or after a message whose ENTER could not
  // mend it: either way one message saying what is wrong, one key.
  struct Case {
    const char* what;
    bool lostAfterEnter;
  };
  for (const Case& tc : {Case{"at the first byte", false}, Case{"after a message", true}}) {
    SCOPED_TRACE(tc.what);
    TroubleRun run(err::kDeviceTimeout);
    if (tc.lostAfterEnter) {
      run.hs.script()
          .When([&](const Console& c) {
            if (c.Text(1).find("Waiting to print.") == std::string::npos) return false;
            // The condition has a side effect: the printer is lost while the first message is
            // showing, so the ENTER that follows finds it gone.
            run.hs.printer.LoseForGood("LPT1: No such device", err::kDeviceUnavailable);
            return true;
          })
          .Type(KeyEnter);
    } else {
      run.hs.printer.LoseForGood("LPT1: No such device", err::kDeviceUnavailable);
    }
    run.hs.script()
        .WhenRowShows(1, "Cannot print to LPT1: No such device.  Press ENTER.")
        .Type(KeyEnter);
    PrintFileRaw(run.shell, "DATA.BIN");
    // A second copy on the lost printer must stay silent, as the script has no key left for
    // another message.
    PrintFileRaw(run.shell, "DATA.BIN");
    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_TRUE(run.shell.print.PrinterLost);
    EXPECT_TRUE(run.shell.print.PrintCancelled);
    EXPECT_FALSE(PrinterUsable(run.shell));
    EXPECT_EQ(run.hs.screen().Text(1), std::string(80, ' '));
  }
}

TEST(PrinterTrouble, IsInEffectOnlyWhileTheCopyRuns) {
  HeadlessShell hs;
  hs.dir.Write("DATA.BIN", "abc");
  // Write 0 is the plain text "x" and write 1 is the copy's only block, so the same fault is met
  // once outside the copy and once within it.
  hs.printer.FailWrite(0, err::kOutOfPaper).FailWrite(1, err::kOutOfPaper);
  PrintText(*hs.shell, "x");  // the module handler only records it
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kOutOfPaper);
  EXPECT_TRUE(hs.speaker.tones.empty());

  hs.script().WhenRowShows(1, "Printer is out of paper.").Type(KeyEnter);
  PrintFileRaw(*hs.shell, "DATA.BIN");
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_EQ(hs.printer.bytes, "xabc");
  // The code recorded for "x" is gone as well: the copy ends with 0 even though it began with an
  // error on record.
  EXPECT_EQ(hs.shell->state.LastErrorCode, 0);
  EXPECT_EQ(hs.shell->handler, FailureHandler::kModule);
}

}  // namespace
}  // namespace orbidex
