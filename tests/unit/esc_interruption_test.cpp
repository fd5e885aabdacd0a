// The ESC interruption: the trap between output steps, the dialogue on row
// 25 and its continue and cancel keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "print/esc_interruption.h"
#include "print/print_file_raw.h"
#include "support/headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;
using test::RecordedTone;
using Keys = std::vector<std::string>;

// Padded to exactly 80 characters (20 + 45 + 15), because Text(25) returns the whole row, blanks
// included.
const std::string kStatusLine =
    std::string(20, ' ') + " Press `ESC' to interrupt or cancel printing." + std::string(15, ' ');
// The word ESC fills columns 15 to 17, with its quotes in 14 and 18. The colour samples in
// AnswerWith rely on these positions, so a change in the wording before them moves the samples
// too.
const std::string kQuestion =
    " You pressed `ESC'.    Press   +   to continue     or   -   to cancel printing. ";
const std::string kCancelled = std::string(6, ' ') +
                               "You pressed `-' to interrupt or cancel printing.  Please wait." +
                               std::string(12, ' ');

// A copy of three blocks with the trap armed, the job's text in rows 1 to
// 15 and its cursor at row 6, column 30; ESC is pressed once the first block
// is out.
struct EscRun {
  // The trap is armed and the status line drawn before the cursor is placed, so row 6, column 30
  // is where the copy starts and where the dialogue has to return it. The 3000 bytes go out as
  // 1024, 1024 and 952, which leaves two further steps after the ESC. The scripted condition
  // captures this, so a run must stay where it was built.
  EscRun() {
    ApplyColourScheme(shell);
    hs.dir.Write("DATA.BIN", std::string(3000, 'd'));
    SelectColours(shell, ColourRole::kTitle);
    shell.screen().ClearScreen();
    EscTrapOn(shell);
    ShowPrintingStatusLine(shell);
    shell.screen().Locate(6, 30);
    hs.script()
        .When([this](const Console&) { return hs.printer.bytes.size() == 1024; })
        .Type(KeyEsc);
  }
  // The dialogue's row 25 and its colours, as shown while it waits for the
  // answer (after it has thrown away the keys typed before).
  void AnswerWith(const Keys& keys) {
    // The condition holds the answer back until the old keys have been discarded and the question
    // is on the screen; keys typed sooner would be thrown away with them. It also records the row
    // at that moment, since the dialogue has replaced it by the time the copy returns.
    hs.script().When([this](const Console& c) {
      if (hs.script().Discards() == 0) return false;
      if (c.Text(25).find("You pressed `ESC'") == std::string::npos) return false;
      question = c.Text(25);
      questionColours = hs.ColoursAt(25, 1) + " " + hs.ColoursAt(25, 14) + " " +
                        hs.ColoursAt(25, 15) + " " + hs.ColoursAt(25, 17) + " " +
                        hs.ColoursAt(25, 18) + " " + hs.ColoursAt(25, 80);
      return true;
    });
    for (const std::string& k : keys) hs.script().Type(k);
  }
  // Must stay declared before shell, which is bound to the object it owns.
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  std::string question;
  std::string questionColours;
};

std::vector<RecordedTone> Sounds(std::initializer_list<std::vector<RecordedTone>> parts) {
  std::vector<RecordedTone> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Each key clicks, and one that is neither a continue nor a cancel key adds the alarm and leaves
// the question open. So "x" then "_" sounds beep, click, alarm, click, and the second key decides.
TEST(EscDialogue, ContinueAndCancelKeys) {
  struct Case {
    const char* name;
    Keys keys;
    bool cancelled;
    std::vector<RecordedTone> tones;
  };
  const auto beep = test::AttentionTones();
  const auto click = test::ClickTones();
  const auto alarm = test::AlarmTones();
  const Case cases[] = {
      {"+", {"+"}, false, Sounds({beep, click})},
      {"=", {"="}, false, Sounds({beep, click})},
      {"INS", {KeyIns}, false, Sounds({beep, click})},
      {"-", {"-"}, true, Sounds({beep, click})},
      {"_", {"_"}, true, Sounds({beep, click})},
      {"DEL", {KeyDel}, true, Sounds({beep, click})},
      {"x, then _", {"x", "_"}, true, Sounds({beep, click, alarm, click})},
      {"ESC is any other key here", {KeyEsc, "+"}, false, Sounds({beep, click, alarm, click})},
  };
  // A fresh run for each case keeps the tones, printed bytes and cancel flag of one case out of
  // the next.
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    EscRun run;
    run.AnswerWith(tc.keys);
    PrintFileRaw(run.shell, "DATA.BIN");

    EXPECT_TRUE(run.hs.script().Finished());
    EXPECT_EQ(run.question, kQuestion);
    EXPECT_EQ(run.questionColours, "0/7 0/7 16/7 16/7 0/7 0/7");  // the word ESC blinks
    EXPECT_EQ(run.shell.print.PrintCancelled, tc.cancelled);
    EXPECT_EQ(run.hs.screen().Text(25), tc.cancelled ? kCancelled : kStatusLine);
    EXPECT_EQ(run.hs.ColoursAt(25, 1), "0/7");
    // Continuing leaves the trap armed for another ESC, while cancelling disarms it.
    EXPECT_EQ(run.shell.keys().TrapArmed(TrapKey::kEsc), !tc.cancelled);
    // A cancel does not stop the step under way: the copy still ends.
    EXPECT_EQ(run.hs.printer.bytes, std::string(3000, 'd'));
    EXPECT_EQ(run.hs.speaker.tones, tc.tones);
    // Whatever the answer, the job gets back its cursor and its scroll region of rows 1 to 15, or
    // its next text would land in the wrong place.
    EXPECT_EQ(run.hs.screen().Row(), 6);
    EXPECT_EQ(run.hs.screen().Column(), 30);
    EXPECT_EQ(run.hs.screen().ScrollTop(), 1);
    EXPECT_EQ(run.hs.screen().ScrollBottom(), 15);
  }
}

TEST(EscDialogue, KeysTypedBeforeTheQuestionDoNotAnswerIt) {
  EscRun run;
  // Queued right behind the ESC with no condition of its own. If it were taken as the answer, the
  // run would end cancelled.
  run.hs.script().Type("-");  // waiting when ESC came: thrown away
  run.AnswerWith({"+"});
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_FALSE(run.shell.print.PrintCancelled);
  EXPECT_EQ(run.hs.screen().Text(25), kStatusLine);
}

TEST(EscDialogue, AfterACancelEscDoesNothingUntilTheTrapIsArmedAgain) {
  EscRun run;
  run.AnswerWith({"-"});
  // The copy goes on after the cancel, so the count does reach 2048 and the second ESC arrives
  // with the trap already off.
  run.hs.script().When([&run](const Console&) { return run.hs.printer.bytes.size() == 2048; });
  run.hs.script().Type(KeyEsc);
  PrintFileRaw(run.shell, "DATA.BIN");
  EXPECT_TRUE(run.hs.script().Finished());
  EXPECT_EQ(run.shell.keys().TrapsFired(), 1u);
  EXPECT_EQ(run.shell.keys().ReadKey(), KeyEsc);  // an ordinary key now
  EXPECT_EQ(run.hs.screen().Text(25), kCancelled);

  // Arming again also clears the cancel flag, so a new job does not start out as cancelled.
  EscTrapOn(run.shell);
  EXPECT_FALSE(run.shell.print.PrintCancelled);
  EXPECT_TRUE(run.shell.keys().TrapArmed(TrapKey::kEsc));
}

// The shifted ESC fires no trap and stays in the keyboard queue for ReadKey. Row 25 is expected
// blank because this test draws no status line and no dialogue may appear.
TEST(EscDialogue, EscWithAModifierIsNotTrapped) {
  HeadlessShell hs;
  hs.dir.Write("DATA.BIN", std::string(2048, 'd'));
  EscTrapOn(*hs.shell);
  hs.script().Type(KeyEsc, /*shifted=*/true);
  PrintFileRaw(*hs.shell, "DATA.BIN");
  EXPECT_EQ(hs.shell->keys().TrapsFired(), 0u);
  EXPECT_EQ(hs.screen().Text(25), std::string(80, ' '));
  EXPECT_EQ(hs.shell->keys().ReadKey(), KeyEsc);
}

// The flag is set by hand before each call to tell the two apart: switching on clears it,
// switching off only disarms the trap, so a cancel can still be read afterwards.
TEST(EscTrap, OffLeavesTheCancelAsItWas) {
  HeadlessShell hs;
  hs.shell->print.PrintCancelled = true;
  EscTrapOn(*hs.shell);
  EXPECT_FALSE(hs.shell->print.PrintCancelled);
  hs.shell->print.PrintCancelled = true;
  EscTrapOff(*hs.shell);
  EXPECT_TRUE(hs.shell->print.PrintCancelled);
  EXPECT_FALSE(hs.shell->keys().TrapArmed(TrapKey::kEsc));
}

}  // namespace
}  // namespace orbidex
