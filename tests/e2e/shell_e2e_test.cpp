// The built shell in a real terminal: title screen, menus, resume tails,
// colours, monochrome terminals, resizing, quitting and signals.
#include <gtest/gtest.h>
#include <signal.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shell_screens.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

// Counts glyphs, not bytes: a glyph such as ▄ takes three bytes in UTF-8, so 80 of them make a
// 240-byte string. Zero or a negative count gives an empty string.
std::string Repeat(std::string_view glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// Menu titles as centred in their 38 columns.
const std::string& kMainTitle = kMainMenuTitle;

// Indexed by item number less one. The menu leaves a blank row between items, so entry i is
// expected on row 9 + 2 * i: the first on row 9, the sixth on row 19.
const char* const kMainCaptions[] = {
    "Prepare a personal planner",    "Print the sample planner",
    "Horoscopes for the unbeliever", "Other functions",
    "Installation options",          "Help and license information"};

// Help lines are compared after padding to 79 columns. They overwrite the left side of the frame,
// so a row holding help ends in one █ but does not begin with one.
const std::string kHelp01a =
    " `Prepare a personal planner' takes you through the steps to prepare and print";
const std::string kHelp01b =
    " a Orbidex planner.  This involves entering details and running programs.";
const std::string kHelp02a =
    " `Print the sample planner' is a good way to see what this is all about.  There";
const std::string kHelp06a =
    " `Help and license information' describes Orbidex, services avaliable from";

// Measures by the session's own size, so it holds on a 20 x 60 terminal as well as on the full
// one. Rows count from 1. Tests also use it negated, to learn that something has been written.
bool ScreenBlank(const TerminalSession& s) {
  for (int r = 1; r <= s.Rows(); ++r)
    if (s.Row(r) != Blanks(s.Columns())) return false;
  return true;
}

// One whole screen row: 18 blanks, the marker in column 19, a blank, the item from column 21, then
// 22 blanks. That comes to 80 columns when the item is 38 wide, so a caption must go through
// Item() first. The marker is drawn when the two row numbers agree.
std::string MenuRow(int markerRow, int row, const std::string& item) {
  return Blanks(18) + (markerRow == row ? "»" : " ") + " " + item + Blanks(22);
}

// A cell's expected colours, by what it shows.
struct Colour {
  // Goes into the failure trace and takes no part in the comparison.
  const char* what;
  int row, column, foreground, background;
};

// Reads the screen as it stands and does not wait, so the caller must have waited for the paint.
// The checks are EXPECTs, so one wrong cell does not hide the rest, and the trace says which cell
// failed.
void ExpectColours(const TerminalSession& term, std::initializer_list<Colour> colours) {
  for (const Colour& c : colours) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(term.Foreground(c.row, c.column), c.foreground);
    EXPECT_EQ(term.Background(c.row, c.column), c.background);
  }
}

// How a cell of the monochrome palette looks: the terminal's own colours,
// bold for the bright entries, reverse video for the light-grey background.
struct Look {
  const char* what;
  int row;
  int column;
  bool bold;
  bool reverse;
  // Entries that leave this out still assert something: that the cell does not blink.
  bool blink = false;
};

// The whole screen in the terminal's own colours, and these cells so.
void ExpectMonochrome(const TerminalSession& term, std::initializer_list<Look> looks) {
  // The listed looks sample a few cells. This count covers the screen, so a coloured cell that
  // nobody listed fails the test too.
  EXPECT_EQ(CountColouredCells(term), 0) << term.Dump(true);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    const Cell cell = term.CellAt(look.row, look.column);
    EXPECT_EQ(cell.bold, look.bold);
    EXPECT_EQ(cell.reverse, look.reverse);
    EXPECT_EQ(cell.blink, look.blink);
  }
}

// How a test starts the shell.
struct Start {
  // Empty for a fresh start. The resume and garbage tests pass exactly one argument, the tail.
  std::vector<std::string> args;
  std::string term = "xterm-256color";
  // 25 x 80 is the smallest size the shell accepts; below it the size notice takes the screen.
  int rows = 25;
  int columns = 80;
};

// Each test gets its own package directory and at most one live session. Launch() starts the shell
// with any arguments and waits for nothing; LaunchToMainMenu() builds on it and also answers the
// title screen, so tests that need the title or a resume tail call Launch() themselves.
class ShellE2e : public testing::Test {
 protected:
  TerminalSession& Launch(Start start) {
    // Moves from args alone; the other members of start are still intact for the lines below.
    LaunchOptions options = ShellIn(package_, std::move(start.args));
    options.term = start.term;
    options.rows = start.rows;
    options.columns = start.columns;
    session_ = std::make_unique<TerminalSession>(options);
    // The reference stays good until the next Launch() or the end of the test, since session_ owns
    // the object.
    return *session_;
  }

  // A fresh start through the title screen to the main menu.
  TerminalSession& LaunchToMainMenu(Start start = {}) {
    TerminalSession& term = Launch(std::move(start));
    // EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. After a failure here the test body still runs.
    EXPECT_TRUE(term.WaitFor(TitleScreenShown, "the title screen"));
    term.Press(Key::Enter);
    EXPECT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu"));
    return term;
  }

  TempPackageDir package_;
  // Declared after package_ so that it is destroyed first: the session goes before the directory
  // its shell was started in.
  std::unique_ptr<TerminalSession> session_;
};

TEST_F(ShellE2e, FreshStartShowsTheTitleScreenThenTheMainMenu) {
  TerminalSession& term = Launch({});
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the title screen"));
  // The legend names what F9 would do next, not the present state: "color off" while colours are
  // on. Both forms fill 13 columns.
  EXPECT_EQ(term.Row(25).substr(0, 13), "F9: color off");
  EXPECT_EQ(term.Text(4, 1, 19), " Personal Planner  ");
  EXPECT_EQ(term.Text(25, 55, 2), "tm");
  // The emblem is symmetric about column 38.
  for (int r = 7; r <= 25; ++r)
    for (int c = 23; c <= 53; ++c)
      if (term.Glyph(r, c) == U'.') {
        // The mirror of column c is 76 - c: 23 pairs with 53, 30 with 46, and 38 with itself. The
        // loop visits both halves, so a dot missing on either side is found from the other.
        EXPECT_EQ(term.Glyph(r, 76 - c), U'.') << r << "," << c;
      }
  ExpectColours(term, {{"name block", 2, 3, 15, 1}, {"ENTER prompt", 25, 64, 7, 0}});

  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu"));
  // The wait ends at its first match, when later rows may still be on their way. Let the paint
  // finish before comparing whole rows.
  term.Settle();
  // 13 + 53 + 14 columns make 80, which puts the F10 legend at column 67, where later tests look
  // for it.
  EXPECT_EQ(term.Row(3), "F9: color off" + Blanks(53) + "F10: sound off");
  EXPECT_EQ(term.Row(5), Blanks(20) + kMainTitle + Blanks(22));
  EXPECT_EQ(term.Row(6), Repeat("▄", 80));
  EXPECT_EQ(term.Row(7), "█" +
                             Field(" Pick with up/down arrow keys or press a number, then press "
                                   "ENTER to run it.",
                                   78) +
                             "█");
  EXPECT_EQ(term.Row(8), Repeat("▀", 80));
  // All six items are checked against a marker on row 9, so this also proves that the other five
  // rows carry no marker.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(term.Row(9 + 2 * i), MenuRow(9, 9 + 2 * i, Item(i + 1, kMainCaptions[i])));
  EXPECT_EQ(term.Row(10), Blanks(80));
  EXPECT_EQ(term.Row(21), Repeat("▄", 80));
  EXPECT_EQ(term.Row(22), Field(kHelp01a, 79) + "█");
  EXPECT_EQ(term.Row(23), Field(kHelp01b, 79) + "█");
  EXPECT_EQ(term.Row(24), Repeat("▀", 80));
  // The three parts start at columns 1, 19 and 67: 11 + 7 + 2 + 38 + 8 + 14 = 80. The middle text
  // begins at column 21, in line with the menu items, and that is the cell sampled for the key
  // legend below.
  EXPECT_EQ(term.Row(25), " ESC: quit " + Blanks(7) + "↕ " +
                              "  use arrow keys or number to select  " + Blanks(8) +
                              " ENTER: do it ");

  // One cell stands for each zone. The frame has colour 2 as its foreground and the text inside
  // has it as its background, so the two must change together for the box to look solid.
  ExpectColours(term, {{"title", 5, 35, 15, 1},
                       {"item", 9, 23, 15, 1},
                       {"frame top", 6, 1, 2, 0},
                       {"frame bottom", 8, 40, 2, 0},
                       {"frame side", 22, 80, 2, 0},
                       {"introduction", 7, 2, 0, 2},
                       {"help line", 22, 3, 0, 2},
                       {"help line", 23, 60, 0, 2},
                       {"marker", 9, 19, 14, 0},
                       {"key legend", 25, 21, 14, 4},
                       {"ENTER legend", 25, 68, 7, 0}});
  // Hidden while the menu runs; the quit and signal tests check that it comes back.
  EXPECT_FALSE(term.CursorState().visible);
}

TEST_F(ShellE2e, TitleScreenRepaintsOnF9AndDropsKeysTypedAhead) {
  TerminalSession& term = Launch({});
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the title screen"));
  term.Press(Key::F9);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(25, 1, "F9: color on "), TitleScreenShown}),
                           "the title screen in monochrome"));
  // A separate wait, because the text matched above says nothing about attributes and the name
  // block may be repainted later than the legend.
  ASSERT_TRUE(term.WaitFor(
      [](const TerminalSession& s) {
        const Cell cell = s.CellAt(2, 3);
        return cell.defaultForeground && cell.bold && cell.reverse;
      },
      "the monochrome name block"));
  // Monochrome dots twinkle only between the normal and the bright text,
  // in the terminal's own colours.
  for (int look = 0; look < 5; ++look) {
    // The dots change with time, so one look would catch a single state. Five looks, with output
    // taken in between, sample several.
    term.Pump(std::chrono::milliseconds{20});
    for (int r = 7; r <= 25; ++r)
      for (int c = 23; c <= 53; ++c)
        if (term.Glyph(r, c) == U'.') {
          // Bold is left out of the check on purpose, since it is what may differ from one look to
          // the next.
          const Cell cell = term.CellAt(r, c);
          EXPECT_TRUE(cell.defaultForeground && cell.defaultBackground && !cell.reverse)
              << "dot at " << r << "," << c;
        }
  }
  // "3" arrives with ENTER and is dropped, so Down goes from item 1 to 2.
  term.Send("\r3");
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu"));
  // Had the "3" got through, the marker would stand on row 13 and Down would take it to row 15
  // instead of 11.
  term.Press(Key::Down);
  // The F9 legend is part of the condition: the palette chosen on the title screen must carry over
  // into the menu.
  ASSERT_TRUE(term.WaitFor(AllOf({MenuShows(kMainTitle, 11), ShowsAt(3, 1, "F9: color on ")}),
                           "the monochrome menu at item 2"));
  ExpectMonochrome(term, {{"title", 5, 35, true, true}});
}

TEST_F(ShellE2e, ArrowsAndDigitsMoveTheMarker) {
  TerminalSession& term = LaunchToMainMenu();
  term.Press(Key::Down);
  // The help text is awaited together with the marker, since both must follow the selection.
  ASSERT_TRUE(term.WaitFor(AllOf({MarkerAt(11), ShowsAt(22, 1, Field(kHelp02a, 79))}),
                           "item 2 with its help"));
  term.Press(Key::Up);
  ASSERT_TRUE(term.WaitFor(AllOf({MarkerAt(9), ShowsAt(22, 1, Field(kHelp01a, 79))}), "item 1"));
  term.Press(Key::Up);
  ASSERT_TRUE(term.WaitFor(AllOf({MarkerAt(19), ShowsAt(22, 1, Field(kHelp06a, 79))}),
                           "item 6 after wrapping"));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(MarkerAt(9), "item 1 after wrapping"));
  term.Send("3");
  ASSERT_TRUE(term.WaitFor(MarkerAt(13), "item 3 by its digit"));
  // "9" is beyond the menu: it must leave item 3 selected for the down arrow.
  term.Send("9");
  // The key press makes a non-event visible. A wait for row 13 would succeed at once, before the
  // "9" had been read; row 15 can be reached by Down only from item 3.
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(MarkerAt(15), "item 4"));
  // Digits select and do not run: the main menu's title is still there after two of them.
  EXPECT_EQ(term.Text(5, 21, 38), kMainTitle);
}

TEST_F(ShellE2e, EntersAndLeavesEachSubmenu) {
  TerminalSession& term = LaunchToMainMenu();

  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, 9), "the Prepare menu"));
  term.Settle();
  const char* prepare[] = {"Specify personal details", "Compute planet locations",
                           "Build the Orbidex planner file", "Print a planner"};
  // Submenu items stand on consecutive rows, item n on row 8 + n, unlike the main menu's alternate
  // rows.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(term.Row(9 + i), MenuRow(9, 9 + i, Item(i + 1, prepare[i])));
  // The blank row after the last item shows that the menu has no fifth one.
  EXPECT_EQ(term.Row(13), Blanks(80));
  EXPECT_EQ(term.Text(25, 1, 11), " ESC: menu ");
  EXPECT_EQ(
      term.Text(22, 1, 79),
      Field(" `Specify personal details' begins with a list of `natal' files on disk, pick", 79));
  term.Press(Key::Esc);
  // ESC returns to the item that opened the submenu. Main item n is on row 7 + 2 * n, so the three
  // returns in this test expect rows 9, 15 and 19.
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu, item 1"));
  EXPECT_EQ(term.Text(25, 1, 11), " ESC: quit ");

  term.Send("4");
  ASSERT_TRUE(term.WaitFor(MarkerAt(15), "item 4"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, 9), "Other functions"));
  term.Settle();
  EXPECT_EQ(term.Row(14), MenuRow(9, 14, Item(6, "Update holidays file")));
  EXPECT_EQ(term.Row(15), Blanks(80));
  term.Send("7");  // beyond its six items
  // Up from item 1 wraps to the last item, so arriving at row 14 shows both that "7" moved nothing
  // and that the menu ends at six.
  term.Press(Key::Up);
  ASSERT_TRUE(term.WaitFor(MarkerAt(14), "item 6 after wrapping"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 15), "the main menu, item 4"));

  term.Send("6");
  ASSERT_TRUE(term.WaitFor(MarkerAt(19), "item 6"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kHelpTitle, 9), "the help menu"));
  term.Settle();
  EXPECT_EQ(term.Row(15), MenuRow(9, 15, Item(7, "License information")));
  EXPECT_EQ(term.Row(16), Blanks(80));
  // Item 8 breaks the 8 + n rule: an empty row sets it apart, so it stands on row 17. The arrow
  // keys below must step over that gap in both directions.
  EXPECT_EQ(term.Row(17), MenuRow(9, 17, Item(8, "Print this documentation")));
  term.Press(Key::Up);
  ASSERT_TRUE(term.WaitFor(MarkerAt(17), "item 8, past the empty row"));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(MarkerAt(9), "item 1 after wrapping"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 19), "the main menu, item 6"));
}

TEST_F(ShellE2e, F9SwitchesThePaletteAndF10TheSound) {
  TerminalSession& term = LaunchToMainMenu();
  term.Press(Key::F9);
  ASSERT_TRUE(term.WaitFor(ShowsAt(3, 1, "F9: color on "), "the colour indicator"));
  // The legend may change before the rest is repainted, so wait for the menu as well before
  // sampling its cells.
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the repainted menu"));
  term.Settle();
  // The scheme's numbers as a monochrome monitor shows them.
  ExpectMonochrome(term, {{"title", 5, 35, true, true},
                          {"item", 9, 23, true, true},
                          {"frame", 6, 1, false, false},
                          {"help line", 22, 3, false, true},
                          {"marker", 9, 19, true, false},
                          {"key legend", 25, 21, true, true},
                          {"ENTER legend", 25, 68, false, false}});
  term.Press(Key::F9);
  ASSERT_TRUE(term.WaitFor(ShowsAt(3, 1, "F9: color off"), "the colour indicator back"));
  // Waits on the colours themselves, 15 on 1 as at the first start, because the text on screen is
  // the same in both palettes.
  ASSERT_TRUE(term.WaitFor(
      [](const TerminalSession& s) {
        return s.Foreground(5, 35) == 15 && s.Background(5, 35) == 1;
      },
      "the colour palette"));

  term.Press(Key::F10);
  // The trailing blank matters: it must wipe the last letter of "off".
  ASSERT_TRUE(term.WaitFor(ShowsAt(3, 67, "F10: sound on "), "the sound indicator"));
  term.Press(Key::F10);
  ASSERT_TRUE(term.WaitFor(ShowsAt(3, 67, "F10: sound off"), "the sound indicator back"));
  // Calls the condition directly, so it is judged now and not waited for. Neither function key may
  // move the marker.
  EXPECT_TRUE(MarkerAt(9)(term));
}

struct ResumeCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string tail;
  // A pointer, so building the table takes the title's address without reading the string,
  // whatever the order in which static objects are constructed.
  const std::string* title;
  // Row 8 + item: a tail ending in ".4" gives 12.
  int markerRow;
  // Row 7 + 2 * menu: menu 1 gives 9, menu 4 gives 15.
  int mainMarkerRowAfterEsc;
};

class ResumeE2e : public ShellE2e, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeE2e, OpensTheMenuAtTheItemAndEscReturnsToTheMainMenu) {
  const ResumeCase& c = GetParam();
  TerminalSession& term = Launch({{c.tail}});
  // No key has been pressed yet: a valid tail must lead straight to the menu, past the title
  // screen.
  ASSERT_TRUE(term.WaitFor(MenuShows(*c.title, c.markerRow), "the resumed menu"));
  EXPECT_EQ(term.Text(25, 1, 11), " ESC: menu ");
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, c.mainMarkerRowAfterEsc), "the main menu"));
}

// The literals are split after \xF7 because a hex escape swallows every hex digit that follows,
// and "\xF71" would be read as one number. E2 89 88 is the UTF-8 form of ≈, the sign code page 437
// keeps at F7, and must work the same way.
INSTANTIATE_TEST_SUITE_P(Tails, ResumeE2e,
                         testing::Values(ResumeCase{"PrintAPlanner",
                                                    "\xF7"
                                                    "1.4",
                                                    &kPrepareTitle, 12, 9},
                                         ResumeCase{"UnattendedProcessing",
                                                    "\xF7"
                                                    "4.4",
                                                    &kOtherTitle, 12, 15},
                                         ResumeCase{"LeadingBlanks",
                                                    "   \xF7"
                                                    "1.4",
                                                    &kPrepareTitle, 12, 9},
                                         ResumeCase{"TypedUtf8Sign",
                                                    "\xE2\x89\x88"
                                                    "1.4",
                                                    &kPrepareTitle, 12, 9}),
                         [](const testing::TestParamInfo<ResumeCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ShellE2e, ResumeSignAloneSelectsNoItem) {
  TerminalSession& term = Launch({{"\xF7"}});
  // Item 0: the marker stands beside the blank row under item 1.
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 10), "the main menu without a selection"));
  term.Settle();
  EXPECT_TRUE(MarkerAt(10)(term));
  // Without a selected item there is no help to overwrite the frame, so its left side shows.
  EXPECT_EQ(term.Row(22), "█" + Blanks(78) + "█");
  EXPECT_EQ(term.Row(23), "█" + Blanks(78) + "█");
  EXPECT_EQ(term.Text(25, 1, 11), " ESC: quit ");
  term.Press(Key::Enter);  // no item to run
  term.Press(Key::Down);
  // Reaching item 1 shows that ENTER ran nothing. Row 10 is checked too, so the old marker must be
  // erased and not merely joined by a second one.
  ASSERT_TRUE(term.WaitFor(
      AllOf({MarkerAt(9), ShowsAt(22, 1, Field(kHelp01a, 79)), ShowsAt(10, kMarkerColumn, " ")}),
      "item 1"));
}

TEST_F(ShellE2e, ResumeToAnUnknownMenuShowsOnlyTheFrame) {
  TerminalSession& term =
      Launch({{"\xF7"
               "2.3"}});
  ASSERT_TRUE(
      term.WaitFor(AllOf({ShowsAt(6, 1, Repeat("▄", 80)), ShowsAt(24, 1, Repeat("▀", 80)),
                          ShowsAt(25, 1, " ESC: menu "), ShowsAt(25, 67, " ENTER: do it ")}),
                   "the menu frame"));
  term.Settle();
  // The title row and the whole item area must be blank, while the frame and legends around them
  // are drawn.
  EXPECT_EQ(term.Row(5), Blanks(80));
  for (int r = 9; r <= 20; ++r) EXPECT_EQ(term.Row(r), Blanks(80)) << "row " << r;
  EXPECT_EQ(term.Row(22), "█" + Blanks(78) + "█");
  EXPECT_EQ(term.Row(23), "█" + Blanks(78) + "█");
  term.Press(Key::Enter);  // nothing to run
  term.Press(Key::Esc);
  // The menu number still picks the main item to return to: 2 gives row 7 + 2 * 2 = 11, though no
  // submenu was shown for it.
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 11), "the main menu, item 2"));
}

// Builds 300 bytes that begin with "A" and not the resume sign. The rest run from 1 to 255: i = 1
// gives 38, i = 7 gives 1 + 259 % 255 = 5. Zero must not occur, as it would end the argument
// early. Since 37 and 255 share no factor, each value turns up at least once.
std::string Scrambled300() {
  std::string bytes = "A";
  for (int i = 1; i < 300; ++i) bytes += static_cast<char>(1 + (i * 37) % 255);
  return bytes;
}

class GarbageTailE2e : public ShellE2e, public testing::WithParamInterface<std::string> {};

TEST_P(GarbageTailE2e, StartsFresh) {
  // For the empty parameter this passes one empty argument, which is not the same as the fresh
  // start with none.
  TerminalSession& term = Launch({{GetParam()}});
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the title screen"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu, item 1"));
}

INSTANTIATE_TEST_SUITE_P(Tails, GarbageTailE2e,
                         testing::Values(std::string(), std::string("hello"), Scrambled300()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // Names are chosen by length, so a second short tail would also become
                           // "Word". GoogleTest wants names unique within the suite: add a branch
                           // along with the value.
                           return param.param.empty()        ? std::string("Empty")
                                  : param.param.size() > 100 ? std::string("Bytes300")
                                                             : std::string("Word");
                         });

TEST_F(ShellE2e, QuitPassesThroughTheTitleScreenAndRestoresTheTerminal) {
  TerminalSession& term = LaunchToMainMenu();
  // Checked beforehand so that the same question after the exit proves a change.
  EXPECT_TRUE(term.AltScreen());
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the closing title screen"));
  // ESC alone does not end the program; the closing title screen waits for one more key.
  term.Send("x");
  const ExitStatus status = term.WaitForExit();
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorState().visible);
  // Back on the normal screen, nothing may have been left behind there.
  EXPECT_TRUE(ScreenBlank(term)) << term.Dump();
}

TEST_F(ShellE2e, TerminalWithoutColourGetsTheMonochromeScheme) {
  TerminalSession& term = Launch({.args = {}, .term = "vt100"});
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the title screen"));
  // F9 has not been pressed: the shell took the monochrome scheme from the terminal type.
  EXPECT_EQ(term.Text(25, 1, 13), "F9: color on ");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu"));
  term.Settle();
  EXPECT_EQ(term.Text(3, 1, 13), "F9: color on ");
  // The text, marker included, is the same as in colour; the scheme changes attributes only.
  EXPECT_EQ(term.Row(9), MenuRow(9, 9, Item(1, kMainCaptions[0])));
  // Light backgrounds show as reverse video, bright foregrounds as bold.
  ExpectMonochrome(term, {{"title", 5, 35, true, true},
                          {"help line", 22, 3, false, true},
                          {"marker", 9, 19, true, false},
                          {"ESC legend", 25, 2, false, false}});
}

TEST_F(ShellE2e, SmallTerminalShowsAMessageUntilItIsLargeEnough) {
  TerminalSession& term = Launch({.args = {}, .term = "xterm-256color", .rows = 20, .columns = 60});
  ASSERT_TRUE(term.WaitFor([](const TerminalSession& s) { return !ScreenBlank(s); },
                           "a message on the small terminal"));
  term.Settle();
  // The title screen must not be drawn in part on a terminal too small for it.
  EXPECT_FALSE(ScreenContains("press ENTER to go")(term));
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitFor(TitleScreenShown, "the title screen at full size"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainTitle, 9), "the main menu"));

  // Shrinking loses the right and bottom of the screen; growing again must
  // bring back all of it.
  term.Resize(20, 60);
  // The title spans columns 21 to 58 of row 5 and so fits inside 20 x 60. If it disappears, the
  // message has replaced it; clipping alone would have left it there.
  ASSERT_TRUE(term.WaitFor(
      [](const TerminalSession& s) { return !ShowsAt(5, 21, kMainTitle.substr(0, 38))(s); },
      "the message instead of the menu"));
  term.Resize(25, 80);
  // Samples both kinds of loss: column 67 and row 22 were cut off by the shrinking, while item 6
  // on row 19 lay within the small screen and gave way to the message.
  ASSERT_TRUE(term.WaitFor(AllOf({MenuShows(kMainTitle, 9), ShowsAt(3, 67, "F10: sound off"),
                                  ShowsAt(22, 1, Field(kHelp01a, 79) + "█"),
                                  ShowsAt(19, 21, Item(6, kMainCaptions[5]))}),
                           "the whole menu again"));
}

TEST_F(ShellE2e, KeysTypedUnderTheSizeNoticeAreNotActedOnButF10Is) {
  TerminalSession& term = LaunchToMainMenu();
  term.Resize(20, 60);
  // The notice must be up before the keys are sent, or the menu could still take them.
  ASSERT_TRUE(term.WaitFor(ScreenContains("at least 80 x 25"), "the size notice"));
  // Blind: these would open the Other functions menu.
  term.Send("4");
  term.Press(Key::Enter);
  term.Press(Key::F10);
  // Gives the shell time to read the keys while the terminal is small. Growing at once could leave
  // them to be read by the restored menu.
  term.Settle();
  term.Resize(25, 80);
  ASSERT_TRUE(term.WaitFor(AllOf({MenuShows(kMainTitle, 9), ShowsAt(3, 67, "F10: sound on ")}),
                           "the main menu as it was, with the sound switched"));
  // The menu could look right for a moment and then act on a held-back key, so let things settle
  // and look again.
  term.Settle();
  EXPECT_TRUE(MenuShows(kMainTitle, 9)(term));
}

class SignalE2e : public ShellE2e, public testing::WithParamInterface<int> {};

TEST_P(SignalE2e, EndsAndRestoresTheTerminal) {
  TerminalSession& term = LaunchToMainMenu();
  ASSERT_TRUE(term.AltScreen());
  term.Signal(GetParam());
  const ExitStatus status = term.WaitForExit();
  // Checked first and fatally, as the fields below mean nothing for a process that is still
  // running.
  ASSERT_TRUE(status.ended);
  // Ending by the same signal or by exit() are both fine; a crash is not.
  EXPECT_TRUE(status.exited || status.signal == GetParam()) << "signal " << status.signal;
  // A signal's default action would end the process with the alternate screen still on, so this
  // holds only if the shell catches the signal and cleans up.
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorState().visible);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalE2e, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& param) {
                           // Any other signal added to the list would also be named "Int" and
                           // clash, so give it its own branch here.
                           return std::string(param.param == SIGTERM  ? "Term"
                                              : param.param == SIGHUP ? "Hup"
                                                                      : "Int");
                         });

}  // namespace
}  // namespace orbidex::e2e
