/*
 * Drives the shell end to end without a real screen, keyboard or speaker. Each test queues a key
 * script whose conditions read the screen, then starts the shell, which blocks until the script
 * has led it out again. The script must therefore be complete before the run begins. Afterwards
 * the tests compare the recorded tones, the remaining screen and the shell state. The last two
 * tests check the title screen directly and the table of emblem positions.
 */
#include <gtest/gtest.h>

#include "headless.h"
#include "platform/cp437.h"
#include "shell/shell_run.h"
#include "shell/title_screen.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::AlarmTones;
using test::AttentionTones;
using test::ClickTones;
using test::HeadlessShell;
using Tones = std::vector<test::RecordedTone>;

// Joining the groups into one flat list makes the comparison strict about order and length, so an
// extra or missing beep anywhere fails the test.
Tones Concat(std::initializer_list<Tones> parts) {
  Tones all;
  for (const Tones& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Runs a whole shell on a key script and returns what was left on screen.
class ShellRun : public ::testing::Test {
 protected:
  // Queue the keys through hs.script() first, because RunShell returns only when the scripted keys
  // have ended the shell. A non-empty tail resumes at a menu instead of the title.
  void Run(const std::string& tail = "") {
    hs.StartLikeTheShell();
    RunShell(*hs.shell, tail);
  }
  HeadlessShell hs;
};

TEST_F(ShellRun, FreshStartThroughTheTitleToTheMenuAndQuit) {
  auto& keys = hs.script();
  keys.WhenRowShows(25, "press ENTER to go").Type(KeyEnter);
  keys.WhenRowShows(5, "Main Menu").Type(KeyDown);
  // The marker in column 19 shows the selected item. Main menu items stand two rows apart, so item
  // 1 is in row 9 and item 2, reached by DOWN, in row 11.
  keys.When([](const Console& c) { return c.Text(11, 19, 1) == "»"_cp; }).Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER to go").Type("x");
  Run();
  // In order: the key on the title, DOWN, ESC from the menu, and the key on the second title,
  // which ends the run.
  EXPECT_EQ(hs.speaker.tones,
            Concat({AttentionTones(), ClickTones(), AttentionTones(), AttentionTones()}));
  // Quitting leaves a cleared screen in the normal colours.
  EXPECT_EQ(hs.screen().Text(25), std::string(80, ' '));
  EXPECT_EQ(hs.ColoursAt(1, 1), "7/0");
  // Without this check, a shell that quit early with keys still queued could go unnoticed.
  EXPECT_TRUE(hs.keys->Finished());
}

TEST_F(ShellRun, KeysTypedAheadOnTheTitleNeverReachTheMenu) {
  auto& keys = hs.script();
  keys.Type(KeyEnter).Type(KeyDown).Type(KeyDown);  // all typed before the title shows
  keys.WhenRowShows(5, "Main Menu").Type(KeyEsc).Type(KeyEnter);
  Run();
  // Had either DOWN survived the title, the selection would have moved off item 1.
  EXPECT_EQ(hs.shell->state.CurrentItem, 1);
}

TEST_F(ShellRun, ResumeOpensTheNamedMenuWithoutTheTitle) {
  auto& keys = hs.script();
  // The tail "1.4" means menu 1, item 4, marked in row 12. The first ESC goes back to the main
  // menu with item 1 marked in row 9, and the second leads to the title.
  keys.When([](const Console& c) { return c.Text(12, 19, 1) == "»"_cp; }).Type(KeyEsc);
  keys.When([](const Console& c) { return c.Text(9, 19, 1) == "»"_cp; }).Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER to go").Type(KeyEnter);
  // The literal is split because a hex escape takes in every hex digit after it: "\xF71" would be
  // read as one oversized character.
  Run("\xF7"
      "1.4");
  EXPECT_EQ(hs.shell->state.CurrentMenu, 0);
  EXPECT_EQ(hs.shell->state.CurrentItem, 1);
  // No title screen first: the first sound is the ESC beep.
  EXPECT_EQ(hs.speaker.tones,
            Concat({AttentionTones(), ClickTones(), AttentionTones(), AttentionTones()}));
}

TEST_F(ShellRun, ResumeAtItemZeroClicksOnEnterAndDownSelectsItemOne) {
  auto& keys = hs.script();
  keys.When([](const Console& c) { return c.Text(10, 19, 1) == "»"_cp; })
      .Type(KeyEnter)
      .Type(KeyDown);
  keys.When([](const Console& c) { return c.Text(9, 19, 1) == "»"_cp; }).Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER to go").Type(KeyEnter);
  Run("\xF7");
  EXPECT_EQ(hs.speaker.tones,
            Concat({ClickTones(), ClickTones(), AttentionTones(), AttentionTones()}));
}

TEST_F(ShellRun, AMenuDigitWithoutAMenuShowsOnlyTheFrame) {
  auto& keys = hs.script();
  keys.When([](const Console& c) { return c.Text(25, 1, 11) == " ESC: menu "; })
      .When([](const Console& c) { return c.Text(9, 21, 38) == std::string(38, ' '); })
      .Type(KeyEnter)
      .Type(KeyEsc);
  keys.When([](const Console& c) { return c.Text(11, 19, 1) == "»"_cp; }).Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER to go").Type(KeyEnter);
  Run("\xF7"
      "2.3");
  // The main menu marks the item named by the menu digit, not the item digit: "2.3" comes back to
  // item 2.
  EXPECT_EQ(hs.shell->state.CurrentItem, 2);
}

TEST_F(ShellRun, F9RepaintsInTheOtherPaletteWithTheAlarm) {
  auto& keys = hs.script();
  keys.WhenRowShows(25, "press ENTER").Type(KeyEnter);
  keys.WhenRowShows(5, "Main Menu").Type(KeyF9);
  // The label names what the key will do next, so "color on " means colour is now off. Its
  // trailing blank covers the last letter of "off".
  keys.WhenRowShows(3, "F9: color on ").Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER").Type(KeyEnter);
  hs.speaker.tones.clear();
  hs.StartLikeTheShell();
  RunShell(*hs.shell, "");
  EXPECT_FALSE(hs.shell->options.colourDisplay);
  EXPECT_EQ(hs.speaker.tones,
            Concat({AttentionTones(), AlarmTones(), AttentionTones(), AttentionTones()}));
}

TEST_F(ShellRun, MonochromeMenuColours) {
  HeadlessShell mono(false);
  auto& keys = mono.script();
  keys.WhenRowShows(25, "press ENTER").Type(KeyEnter);
  // The condition serves as a hook to inspect the menu while it is displayed, since quitting
  // clears the screen. It returns true at once, so ESC follows.
  keys.WhenRowShows(5, "Main Menu")
      .When([&](const Console&) {
        EXPECT_EQ(mono.ColoursAt(5, 30), "14/7");
        EXPECT_EQ(mono.ColoursAt(22, 5), "0/7");
        EXPECT_EQ(mono.screen().Text(3, 1, 13), "F9: color on ");
        return true;
      })
      .Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER").Type(KeyEnter);
  mono.StartLikeTheShell();
  RunShell(*mono.shell, "");
}

TEST_F(ShellRun, F10SilencesTheAlarmThatAnswersIt) {
  auto& keys = hs.script();
  keys.Type(KeyF10);
  keys.WhenRowShows(3, "F10: sound on ").Type(KeyF10);
  keys.WhenRowShows(3, "F10: sound off").Type(KeyEsc);
  keys.WhenRowShows(25, "press ENTER").Type(KeyEnter);
  Run("\xF7"
      "0.1");
  // Two F10 presses give one alarm: the first turns sound off before its alarm would be heard, the
  // second turns it on again.
  EXPECT_EQ(hs.speaker.tones, Concat({AlarmTones(), AttentionTones(), AttentionTones()}));
}

TEST(TitleScreen, LayoutTwinklingAndF9Repaint) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.random.values = {0.0, 0.99, 0.5, 0.2};
  int passes = 0;
  auto& keys = hs.script();
  keys.When([&](const Console& c) {
    EXPECT_EQ(c.Text(2, 1, 19), "  O r b i d e x    ");
    EXPECT_EQ(c.Text(4, 1, 19), " Personal Planner  ");
    EXPECT_EQ(c.Text(2, 22, 11), "version 1.9");
    EXPECT_EQ(c.Text(25, 1, 13), "F9: color off");
    EXPECT_EQ(c.Text(25, 55, 2), "tm");
    EXPECT_EQ(c.Text(25, 64, 17), "press ENTER to go");
    if (passes == 0) {
      struct Look {
        int row, column;
        const char* colours;
      };
      // The notice lines own columns 22 to 60 in their dim colours, blanks included.
      for (const Look& l :
           {Look{1, 1, "8/1"}, Look{2, 19, "15/1"}, Look{4, 2, "15/1"}, Look{5, 19, "8/1"},
            Look{1, 80, "0/2"}, Look{2, 22, "8/2"}, Look{3, 22, "8/2"}, Look{3, 60, "8/2"},
            Look{4, 60, "8/2"}, Look{5, 60, "8/2"}, Look{3, 61, "0/2"}, Look{2, 65, "15/2"},
            Look{5, 80, "15/2"}, Look{25, 1, "7/0"}, Look{25, 80, "7/0"}})
        EXPECT_EQ(hs.ColoursAt(l.row, l.column), l.colours) << l.row << "," << l.column;
    }
    // The condition is polled once per pass and holds back F9 for 20 calls, so the twinkling has
    // used all the random values by the 21st.
    if (++passes <= 20) return false;
    // Each pass draws a dot and its colour: 0.0 picks dot 1, 0.99 colour 15.
    EXPECT_EQ(c.At(EmblemDots[0].row, EmblemDots[0].column).fg, 15);
    // The second pair, 0.5 and 0.2, picks dot 25 (index 24) and colour 4, which fits 1 + int(0.2 *
    // 15).
    EXPECT_EQ(c.At(EmblemDots[24].row, EmblemDots[24].column).fg, 4);
    return true;
  });
  keys.Type(KeyF9);
  keys.WhenRowShows(25, "F9: color on ").Type(KeyEnter);
  TitleScreen(*hs.shell);
  EXPECT_EQ(hs.speaker.tones, AttentionTones());
}

TEST(TitleScreen, EmblemDotsKeepTheirBounds) {
  for (const ScreenPosition& d : EmblemDots) {
    EXPECT_GE(d.row, 7);
    EXPECT_LE(d.row, 25);
    EXPECT_GE(d.column, 23);
    EXPECT_LE(d.column, 53);
    // The emblem is symmetric about column 38, so column c needs a dot at 76 - c in the same row:
    // 23 pairs with 53. Column 38 mirrors itself.
    bool partner = d.column == 38;
    for (const ScreenPosition& e : EmblemDots)
      partner = partner || (e.row == d.row && e.column == 76 - d.column);
    EXPECT_TRUE(partner) << d.row << "," << d.column;
  }
}

}  // namespace
}  // namespace orbidex
