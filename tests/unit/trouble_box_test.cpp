/*
 * Runs TroubleBox on a headless shell with scripted keys and then reads the screen, colours and
 * speaker tones it leaves. Keys are queued before the call, since the box reads them while it
 * runs. Its page stays up on return, so the checks can follow the call. ENTER leaves the first
 * screen, F1 leads on to an advice page, and other keys tried there only sound the alarm.
 */
#include "ui/trouble_box.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/headless.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

TEST(TroubleBox, FirstScreenStatesTheFailedAction) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  hs.script().Type(KeyEnter);
  TroubleBox(*hs.shell, "find planners to print");

  const Console& c = hs.screen();
  // The lead-in takes 12 columns and the action 22, so the action fills columns 13 to 34; the
  // colour checks below probe both sides of each edge. The sentence is 55 long, and 25 blanks
  // complete the row.
  EXPECT_EQ(c.Text(9),
            " I tried to find planners to print but it didn't work! " + std::string(25, ' '));
  EXPECT_EQ(hs.ColoursAt(9, 2), "0/2");
  EXPECT_EQ(hs.ColoursAt(9, 13), "15/2");  // the action stands out
  EXPECT_EQ(hs.ColoursAt(9, 34), "15/2");
  EXPECT_EQ(hs.ColoursAt(9, 35), "0/2");
  EXPECT_EQ(hs.ColoursAt(1, 1), "0/2");  // the whole page is cleared
  EXPECT_EQ(c.Text(25, 1, 19), " Press F1 for help ");
  EXPECT_EQ(c.Text(25, 62, 19), " Press ENTER to go ");
  EXPECT_EQ(hs.ColoursAt(25, 1), "14/4");
  EXPECT_EQ(hs.ColoursAt(25, 80), "14/4");
  EXPECT_EQ(hs.ColoursAt(25, 20), "0/2");
  EXPECT_EQ(c.Text(24), std::string(80, ' '));  // nothing scrolled
  EXPECT_FALSE(c.CursorVisible());
  EXPECT_TRUE(hs.speaker.tones.empty());
}

TEST(TroubleBox, ActionTextsAreWrittenAsGiven) {
  struct Case {
    std::string action;
    int row;
    std::string expected;  // from column 1
  };
  const Case cases[] = {
      {"", 9, " I tried to  but it didn't work! "},
      {"display WHAT.DOC", 9, " I tried to display WHAT.DOC but it didn't work! "},
      // A long action continues on row 10.
      {std::string(80, 'x'), 10, std::string(12, 'x') + " but it didn't work! "},
  };
  // A fresh shell for each case keeps one page's text out of the next.
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.action);
    HeadlessShell hs;
    hs.script().Type(KeyEnter);
    TroubleBox(*hs.shell, tc.action);
    // With 80 letters, 68 fit on row 9 after the 12-column lead-in, and the other 12 open row 10.
    EXPECT_EQ(hs.screen().Text(tc.row, 1, static_cast<int>(tc.expected.size())), tc.expected);
  }
}

TEST(TroubleBox, OtherKeysOnTheFirstScreenOnlySoundTheAlarm) {
  HeadlessShell hs;
  hs.script().Type(KeyEsc).Type("y").Type(KeyF2).Type(" ").Type(KeyEnter);
  TroubleBox(*hs.shell, "read X");
  // Four wrong keys give four whole alarms; the closing ENTER adds no tone.
  EXPECT_EQ(hs.speaker.tones.size(), 4 * test::AlarmTones().size());
  EXPECT_EQ(TrimRight(hs.screen().Text(9)), " I tried to read X but it didn't work!");
  EXPECT_TRUE(hs.script().Finished());
}

TEST(TroubleBox, F1ShowsTheAdvicePageAndAnyKeyLeaves) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  // "q" leaves the advice page; what follows it is type-ahead.
  hs.script().Type(KeyF1).Type("q").Type(KeyEnter).Type(KeyEnter);
  TroubleBox(*hs.shell, "run program DOVOZIRI");
  EXPECT_TRUE(hs.script().Finished());
  // One discard is counted, and both ENTERs after "q" must be gone by the return.
  EXPECT_EQ(hs.script().Discards(), 1);
  EXPECT_TRUE(hs.speaker.tones.empty());

  const Console& c = hs.screen();
  const std::string blank(80, ' ');
  EXPECT_EQ(c.Text(1), blank);
  EXPECT_EQ(c.Text(2, 1, 20), "Things to consider: ");
  EXPECT_EQ(c.Text(3), blank);
  EXPECT_EQ(TrimRight(c.Text(9)), "             to read and print the documentation.");
  // Rows 20 and 21 fill the row, and row 22 follows with no empty row.
  EXPECT_EQ(c.Text(20),
            "   To run a program, it must be on your hard disk in the CURRENT DIRECTORY or in");
  EXPECT_EQ(c.Text(21),
            "   the DIRECTORY specified in the Orbidex `Installation options'.  Refer to your");
  EXPECT_EQ(TrimRight(c.Text(22)),
            "   computer manual or see your computer consultant to understand these terms.");
  EXPECT_EQ(c.Text(23), blank);
  EXPECT_NE(c.Text(24).find("Quillmoor Inc."), std::string::npos);
  // The 13-column label ends at column 80 and so starts at 68, where the colour changes.
  EXPECT_EQ(c.Text(25), std::string(67, ' ') + " Press ENTER ");
  EXPECT_EQ(hs.ColoursAt(25, 68), "14/4");
  EXPECT_EQ(hs.ColoursAt(25, 67), "0/2");
  EXPECT_EQ(hs.ColoursAt(20, 80), "0/2");
}

}  // namespace
}  // namespace orbidex
