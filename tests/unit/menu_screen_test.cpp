/*
 * Draws the menus on a headless console and checks their text, colours and selection state, then
 * feeds keys to HandleMenuKey and watches the selection change. The state in CurrentMenu and
 * CurrentItem is the input to drawing, while MenuOnScreen and MarkerRow record what was last
 * drawn. DrawMenuScreen uses that record to choose between a full and a partial redraw, so the
 * order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "headless.h"
#include "menu/dispatcher.h"
#include "menu/menu_screen.h"
#include "platform/cp437.h"
#include "shell/shell_run.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;

class MenuScreen : public ::testing::Test {
 protected:
  void SetUp() override { hs.StartLikeTheShell(); }
  ShellState& state() { return hs.shell->state; }
  Console& screen() { return hs.screen(); }
  // Sets the selection directly, without going through a key, and draws it. Successive calls share
  // the same screen, so the later ones also show that a change of menu replaces the former rows.
  void Show(int menu, int item) {
    state().CurrentMenu = static_cast<std::int16_t>(menu);
    state().CurrentItem = static_cast<std::int16_t>(item);
    DrawMenuScreen(*hs.shell);
  }
  HeadlessShell hs;
};

TEST_F(MenuScreen, MainMenuLayoutAndColours) {
  Show(0, 1);
  EXPECT_EQ(screen().Text(1, 5, 71),
            "Orbidex(tm) Personal Planner 1.9   (c) 1991-2026 Quillmoor Inc.        ");
  EXPECT_EQ(screen().Text(3, 1, 13), "F9: color off");
  EXPECT_EQ(screen().Text(3, 67), "F10: sound off");
  EXPECT_EQ(screen().Text(5, 21, 38), std::string(14, ' ') + "Main Menu" + std::string(15, ' '));
  EXPECT_EQ(screen().Text(6), std::string(80, "▄"_cp[0]));
  EXPECT_EQ(screen().Text(7, 2, 78),
            " Pick with up/down arrow keys or press a number, then press ENTER to run it.  ");
  EXPECT_EQ(screen().Text(9, 21, 38), "  1.  Prepare a personal planner      ");
  EXPECT_EQ(screen().Text(19, 21, 38), "  6.  Help and license information    ");
  EXPECT_EQ(screen().Text(22, 1, 79),
            " `Prepare a personal planner' takes you through the steps to prepare and print ");
  EXPECT_EQ(screen().Text(24), std::string(80, "▀"_cp[0]));
  EXPECT_EQ(screen().Text(25, 1, 11), " ESC: quit ");
  EXPECT_EQ(screen().Text(25, 19, 40),
            std::string("↕"_cp) + "   use arrow keys or number to select  ");
  EXPECT_EQ(screen().Text(25, 67, 14), " ENTER: do it ");
  EXPECT_EQ(screen().Text(9, 19, 1), "»"_cp);
  // The row of the marker follows the menu's own spacing: main menu items stand on every second
  // row, from 9 for item 1 to 19 for item 6.
  EXPECT_EQ(state().MarkerRow, 9);
  EXPECT_EQ(state().MenuOnScreen, 0);

  EXPECT_EQ(hs.ColoursAt(5, 30), "15/1");   // title
  EXPECT_EQ(hs.ColoursAt(6, 1), "2/0");     // frame
  EXPECT_EQ(hs.ColoursAt(22, 5), "0/2");    // help lines: page colours
  EXPECT_EQ(hs.ColoursAt(22, 80), "2/0");   // the frame's right edge stays
  EXPECT_EQ(hs.ColoursAt(9, 19), "14/0");   // marker
  EXPECT_EQ(hs.ColoursAt(25, 25), "14/4");  // attention
  EXPECT_EQ(hs.ColoursAt(25, 2), "7/0");    // normal
}

TEST_F(MenuScreen, SubmenusShowTheirItemsOnTheirRows) {
  // In this menu items 1 to 7 fill rows 9 to 15 and row 16 stays blank, so item 8 is on row 17 and
  // not on 16.
  Show(6, 8);
  EXPECT_EQ(screen().Text(5, 21, 38), "     Help and license information     ");
  EXPECT_EQ(screen().Text(15, 21, 38), "  7.  License information             ");
  EXPECT_EQ(screen().Text(16, 21, 38), std::string(38, ' '));
  EXPECT_EQ(screen().Text(17, 21, 38), "  8.  Print this documentation        ");
  EXPECT_EQ(state().MarkerRow, 17);
  EXPECT_EQ(screen().Text(25, 1, 11), " ESC: menu ");
  Show(4, 1);
  EXPECT_EQ(screen().Text(5, 21, 38), "           Other functions            ");
  EXPECT_EQ(screen().Text(14, 21, 38), "  6.  Update holidays file            ");
  Show(1, 4);
  EXPECT_EQ(screen().Text(12, 21, 38), "  4.  Print a planner                 ");
  EXPECT_EQ(state().MarkerRow, 12);
  EXPECT_EQ(screen().Text(23, 1, 79),
            " This function can be used to re-print pages if Grimby's Law strikes.          ");
}

TEST_F(MenuScreen, PartialRedrawRewritesOnlyIntroHelpAndMarker) {
  Show(0, 1);
  // The scribble on the title row acts as a probe: it survives as long as the fixed part of the
  // screen is not drawn again.
  screen().WriteAt(5, 21, "scribble");
  state().CurrentItem = 2;
  DrawMenuScreen(*hs.shell);
  EXPECT_EQ(screen().Text(5, 21, 8), "scribble");  // not redrawn
  EXPECT_EQ(state().MarkerRow, 11);
  EXPECT_EQ(screen().Text(22, 1, 40), " `Print the sample planner' is a good wa");

  state().ColourChanged = true;  // a redraw request forces the full part
  DrawMenuScreen(*hs.shell);
  EXPECT_NE(screen().Text(5, 21, 8), "scribble");
  // The full redraw uses up the request; if the flag stayed set, later draws would be full ones
  // too.
  EXPECT_FALSE(state().ColourChanged);
}

TEST_F(MenuScreen, ItemZeroAndUnknownMenus) {
  // Item 0 has no row of its own. The main menu has item digits on rows 9 and 11, so the search
  // stops at row 10; menu 1 has them on rows 9 to 12, so it stops at row 13.
  Show(0, 0);
  // The marker finds the first row whose column 23 is not a digit.
  EXPECT_EQ(state().MarkerRow, 10);
  EXPECT_EQ(screen().Text(22, 2, 10), std::string(10, ' '));  // no help lines

  Show(1, 0);
  EXPECT_EQ(state().MarkerRow, 13);

  // A menu number without a definition still gets the frame and the bottom row, but its title and
  // item rows are blank.
  Show(2, 3);
  EXPECT_EQ(screen().Text(5, 21, 38), std::string(38, ' '));
  EXPECT_EQ(screen().Text(9, 21, 38), std::string(38, ' '));
  EXPECT_EQ(screen().Text(6), std::string(80, "▄"_cp[0]));
  EXPECT_EQ(screen().Text(25, 1, 11), " ESC: menu ");
}

// One key press: the selection before it, the key, and the selection and result expected after it.
struct KeyCase {
  int menu, item;
  std::string key;
  int menuAfter, itemAfter;
  MenuKeyResult result;
};

// Up and Down wrap at the ends of the menu. A digit beyond the last item is recognised yet leaves
// the selection alone, while "0" is not recognised. From item 0, Down goes to 1 but Up goes to -1,
// because wrapping upwards happens from item 1. In menu 2, which has no items, Down from 3 gives
// 1.
TEST_F(MenuScreen, KeysMoveTheSelection) {
  const std::vector<KeyCase> cases = {
      {0, 1, KeyUp, 0, 6, MenuKeyResult::kRecognised},
      {0, 6, KeyDown, 0, 1, MenuKeyResult::kRecognised},
      {6, 8, KeyDown, 6, 1, MenuKeyResult::kRecognised},
      {1, 1, KeyUp, 1, 4, MenuKeyResult::kRecognised},
      {1, 2, "5", 1, 2, MenuKeyResult::kRecognised},
      {4, 2, "7", 4, 2, MenuKeyResult::kRecognised},
      {0, 1, "9", 0, 1, MenuKeyResult::kRecognised},
      {0, 1, "3", 0, 3, MenuKeyResult::kRecognised},
      {0, 1, "0", 0, 1, MenuKeyResult::kUnrecognised},
      {0, 1, " ", 0, 1, MenuKeyResult::kUnrecognised},
      {0, 1, KeyPgDn, 0, 1, MenuKeyResult::kUnrecognised},
      {0, 0, KeyDown, 0, 1, MenuKeyResult::kRecognised},
      {0, 0, KeyUp, 0, -1, MenuKeyResult::kRecognised},
      {2, 3, KeyDown, 2, 1, MenuKeyResult::kRecognised},
      {0, 2, KeyEsc, 0, 2, MenuKeyResult::kQuit},
  };
  for (const KeyCase& c : cases) {
    state().CurrentMenu = static_cast<std::int16_t>(c.menu);
    state().CurrentItem = static_cast<std::int16_t>(c.item);
    EXPECT_EQ(HandleMenuKey(*hs.shell, c.key), c.result) << c.menu << "." << c.item;
    EXPECT_EQ(state().CurrentMenu, c.menuAfter) << c.menu << "." << c.item;
    EXPECT_EQ(state().CurrentItem, c.itemAfter) << c.menu << "." << c.item;
  }
}

// Enter stores the chosen main menu item in ReturnItem, and ESC in the submenu restores the
// selection from there, whatever item was current at that moment. Changing CurrentItem to 3 in
// between proves that the stored value is the one used.
TEST_F(MenuScreen, EnterOpensSubmenusAndEscReturns) {
  for (int item : {1, 4, 6}) {
    state().CurrentMenu = 0;
    state().CurrentItem = static_cast<std::int16_t>(item);
    HandleMenuKey(*hs.shell, KeyEnter);
    EXPECT_EQ(state().CurrentMenu, item);
    EXPECT_EQ(state().ReturnItem, item);
    EXPECT_EQ(state().CurrentItem, 1);
    state().CurrentItem = 3;
    // Clearing the tones leaves only those of the ESC to compare.
    hs.speaker.tones.clear();
    HandleMenuKey(*hs.shell, KeyEsc);
    EXPECT_EQ(state().CurrentMenu, 0);
    EXPECT_EQ(state().CurrentItem, item);
    EXPECT_EQ(hs.speaker.tones, test::AttentionTones());
  }
  // The help menu beeps before every item, even one without a feature.
  state().CurrentMenu = 6;
  state().CurrentItem = 9;
  hs.speaker.tones.clear();
  HandleMenuKey(*hs.shell, KeyEnter);
  EXPECT_EQ(hs.speaker.tones, test::AttentionTones());
}

TEST_F(MenuScreen, CompleteStepLeavesTheDoneMarkAndMovesOn) {
  Show(1, 2);
  // With -1 no menu counts as being on the screen, the state PrintNatalChart also leaves behind.
  // The done mark on row 10 has to outlast the next DrawMenuScreen all the same, with the new
  // marker on row 11 below it.
  state().MenuOnScreen = -1;
  CompleteStep(*hs.shell);
  EXPECT_EQ(screen().Text(10, 19, 1), "«"_cp);
  EXPECT_EQ(hs.ColoursAt(10, 19), "7/0");
  EXPECT_EQ(state().CurrentItem, 3);
  DrawMenuScreen(*hs.shell);
  EXPECT_EQ(screen().Text(10, 19, 1), "«"_cp);
  EXPECT_EQ(screen().Text(11, 19, 1), "»"_cp);
}

}  // namespace
}  // namespace orbidex
