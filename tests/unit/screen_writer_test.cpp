// What the terminal is sent: only the cells that changed, looks carried from
// one update to the next, and no reset left at the end of an update.
#include <gtest/gtest.h>

#include "platform/linux/screen_writer.h"

namespace orbidex {
namespace {

// Moves and looks are real ANSI sequences, while the other codes are readable words that can't be
// mistaken for them. moveTo counts from 0 and the sequence from 1, so (2, 4) gives "\033[3;5H".
TerminalCodes TestCodes(bool lastCellScrolls = false) {
  TerminalCodes codes;
  codes.moveTo = [](int row, int column) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  codes.look = AnsiLook;
  codes.clear = "<clear>";
  codes.hideCursor = "<hide>";
  codes.showCursor = "<show>";
  codes.strongCursor = "<block>";
  codes.lastCellScrolls = lastCellScrolls;
  return codes;
}

// A console drawn and presented once, blank in the colours 7 on 0.
struct Drawn {
  Console console;
  ScreenWriter writer{TestCodes()};
  // The first update draws the whole screen; getting it out of the way here leaves later ones with
  // nothing but differences. The dirty marks are cleared by the caller after each update.
  Drawn() {
    console.ShowCursor(false);
    writer.Update(console, 16, 0);
    console.ClearDirty();
  }
  std::string Update(int cursorMode = 0) {
    const std::string bytes = writer.Update(console, 16, cursorMode);
    console.ClearDirty();
    return bytes;
  }
};

TEST(ScreenWriter, TheFirstUpdateClearsAndDrawsEveryCell) {
  Console console;
  console.ShowCursor(false);
  ScreenWriter writer(TestCodes());
  const std::string bytes = writer.Update(console, 16, 0);
  // rfind with position 0 tests only the start of the string, so a result of 0 means that the
  // bytes begin with this text.
  EXPECT_EQ(bytes.rfind("\033[0m<clear>\033[37;40m" + std::string(80, ' ') + "\033[2;1H", 0), 0u)
      << bytes;
  // One look for the whole screen, nothing reset at the end.
  EXPECT_EQ(bytes.find("\033[", 1 + bytes.find("\033[37;40m")), bytes.find("\033[2;1H"));
  EXPECT_EQ(bytes.find("m", bytes.find("\033[2;1H")), std::string::npos);
  // "<hide>" has 6 characters, and the 80 before it are the last row.
  EXPECT_EQ(bytes.substr(bytes.size() - 6 - 80), std::string(80, ' ') + "<hide>");
}

TEST(ScreenWriter, AnUpdateSendsOnlyWhatChangedInTheLookAlreadySet) {
  struct Case {
    const char* name;
    void (*draw)(Console&);
    const char* bytes;
  };
  // Between columns 5 and 7 one blank is resent, shorter than a move; from 5 to 20 it would take
  // 14 blanks against a move of seven bytes.
  const Case cases[] = {
      {"same look", [](Console& c) { c.WriteAt(3, 5, "ab"); }, "\033[3;5Hab"},
      {"only the foreground changes",
       [](Console& c) {
         c.SetColours(14, 0);
         c.WriteAt(3, 5, "a");
       },
       "\033[3;5H\033[93ma"},
      {"a short gap is written through",
       [](Console& c) {
         c.WriteAt(3, 5, "a");
         c.WriteAt(3, 7, "b");
       },
       "\033[3;5Ha b"},
      {"a long gap is jumped",
       [](Console& c) {
         c.WriteAt(3, 5, "a");
         c.WriteAt(3, 20, "b");
       },
       "\033[3;5Ha\033[3;20Hb"},
      {"a cell written again as it was is not sent", [](Console& c) { c.WriteAt(3, 5, " "); }, ""},
      {"both colours change",
       [](Console& c) {
         c.SetColours(15, 1);
         c.WriteAt(1, 1, "a");
         c.SetColours(7, 0);
         c.WriteAt(1, 2, "b");
       },
       "\033[1;1H\033[97;44ma\033[37;40mb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn d;
    c.draw(d.console);
    EXPECT_EQ(d.Update(), c.bytes);
  }
}

TEST(ScreenWriter, TheLookAndCursorCarryOverToTheNextUpdate) {
  Drawn d;
  d.console.SetColours(14, 1);
  d.console.WriteAt(2, 2, "x");
  EXPECT_EQ(d.Update(), "\033[2;2H\033[93;44mx");
  d.console.WriteAt(2, 4, "y");
  EXPECT_EQ(d.Update(), "\033[2;4Hy");
  // Writing "y" in column 4 left the cursor in column 5, so no move is due.
  d.console.Locate(2, 5);
  d.console.ShowCursor(true);
  EXPECT_EQ(d.Update(1), "<show>");  // the cursor is there already
  d.console.Locate(5, 1);
  EXPECT_EQ(d.Update(2), "\033[5;1H<block>");
  EXPECT_EQ(d.Update(2), "");
}

TEST(ScreenWriter, ForgettingDrawsAllAgainAndLeavingPutsTheTerminalBack) {
  Drawn d;
  d.console.SetColours(14, 1);
  d.console.WriteAt(2, 2, "x");
  d.Update();
  // Leave takes a row counted from 0: 24 becomes 25.
  EXPECT_EQ(d.writer.Leave(24), "\033[0m<show>\033[25;1H");
  EXPECT_FALSE(d.writer.Known());
  const std::string again = d.Update();
  EXPECT_EQ(again.rfind("\033[0m<clear>", 0), 0u);
  EXPECT_NE(again.find("\033[93;44mx"), std::string::npos);
}

TEST(ScreenWriter, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
  Console console;
  console.ShowCursor(false);
  ScreenWriter writer(TestCodes(true));
  writer.Update(console, 16, 0);
  console.ClearDirty();
  // The "b" falls in the last cell and is held back.
  console.WriteAt(kRows, kColumns - 1, "ab");
  EXPECT_EQ(writer.Update(console, 16, 0), "\033[25;79Ha");
}

TEST(ScreenWriter, AnsiLooks) {
  // CellStyle numbers colours in ANSI order, with blue as 4, where the console's SetColours has 1;
  // both end as 44.
  const CellStyle plain{}, blue{7, 4}, boldBlue{15, 4, true}, blinking{7, 4, false, true};
  EXPECT_EQ(AnsiLook(nullptr, plain), "\033[0m");
  EXPECT_EQ(AnsiLook(nullptr, boldBlue), "\033[0;1;97;44m");
  EXPECT_EQ(AnsiLook(&blue, boldBlue), "\033[1;97m");
  // Bold is ended by a full reset, which also loses the colours, so both are sent again.
  EXPECT_EQ(AnsiLook(&boldBlue, blue), "\033[0;37;44m");
  EXPECT_EQ(AnsiLook(&blue, blinking), "\033[5m");
  EXPECT_EQ(AnsiLook(&blue, plain), "\033[0m");
}

}  // namespace
}  // namespace orbidex
