// The harness against a fixture program whose screen is known.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "platform/cp437.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

using namespace orbidex::literals;

// Only the program and its arguments are set. The tests lean on the other defaults: a screen of 25
// rows by 80 columns and TERM=xterm-256color.
LaunchOptions Fixture(std::vector<std::string> args = {}) {
  LaunchOptions options;
  options.program = ORBIDEX_FIXTURE_SCREEN;
  options.args = std::move(args);
  return options;
}

// A small tree standing in for a package, removed with the object.
struct SourceTree {
  // The path member is initialised before this body runs, although it is declared further down.
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before a test copies the tree.
  SourceTree() {
    std::filesystem::create_directories(path / "SUB");
    std::ofstream(path / "HOLIDAYS.DAT") << "x\r\n";
    std::ofstream(path / "SUB" / "A.DOC") << "y";
  }
  ~SourceTree() { std::filesystem::remove_all(path); }
  // The process id keeps test programs running side by side apart. Two trees alive at once in one
  // process would share this directory, and the first destroyed would remove it for both.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orbidex-e2e-src-" + std::to_string(getpid()));
};

TEST(TerminalHarness, ReadsTextColoursAndAttributes) {
  TerminalSession term(Fixture());
  ASSERT_TRUE(term.WaitFor(ShowsAt(1, 1, "fixture ready"), "the fixture"));
  // The text on row 1 can arrive before the rest of the frame. The checks below read the screen
  // without waiting, so row 8 has to be there first.
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the whole first frame"));
  EXPECT_TRUE(term.AltScreen());

  struct Expected {
    int row, column, foreground, background;
  };
  // ncurses sends ANSI blue 4 and red 1; the harness reads them as DOS 1 and 4.
  for (const Expected& e : {Expected{2, 1, 1, 0}, Expected{2, 10, 4, 7}, Expected{2, 30, 14, 1}}) {
    SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
    EXPECT_EQ(term.Foreground(e.row, e.column), e.foreground);
    EXPECT_EQ(term.Background(e.row, e.column), e.background);
  }
  EXPECT_TRUE(term.CellAt(3, 1).bold);
  EXPECT_FALSE(term.CellAt(3, 1).reverse);
  EXPECT_TRUE(term.CellAt(3, 10).reverse);
  EXPECT_TRUE(term.CellAt(3, 20).blink);
  EXPECT_FALSE(term.CellAt(1, 1).bold);
  EXPECT_EQ(term.Foreground(1, 1), 7);
  EXPECT_EQ(term.Background(1, 1), 0);

  // The length counts cells, not bytes: these six glyphs take 17 bytes in UTF-8 but 6 in code page
  // 437.
  EXPECT_EQ(term.Text(4, 1, 6), "»▄▀█≈░");
  EXPECT_EQ(term.TextCp437(4, 1, 6), "»▄▀█≈░"_cp);
  EXPECT_EQ(term.Glyph(4, 1), U'»');
  // 13 characters of text and 67 blanks fill the 80 columns.
  EXPECT_EQ(term.RowCp437(1), std::string("fixture ready") + std::string(67, ' '));
  EXPECT_EQ(term.Row(1).size(), 80u);
}

TEST(TerminalHarness, PassesArgumentsDirectoryAndEnvironment) {
  // Locals are destroyed in reverse order, so the session goes before the directory its program
  // runs in.
  SourceTree tree;
  TempPackageDir dir(tree.path);
  // The first literal is split because a hex escape takes in every hex digit after it, so the 1
  // would become part of it. Joined, the pieces give the bytes f7 31 2e 34.
  LaunchOptions options =
      Fixture({"\xF7"
               "1.4",
               "two words", ""});
  options.workingDirectory = dir.Path();
  options.environment = {"E2E_MARK=here", "TERM=vt100"};
  TerminalSession term(options);
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the fixture"));
  // The condition is called directly, without pumping, since the wait for row 8 has already
  // brought in the rows above it.
  EXPECT_TRUE(ShowsAt(5, 1, "args: [f7 31 2e 34] [74 77 6f 20 77 6f 72 64 73] [] ")(term))
      << term.Row(5);
  EXPECT_NE(term.Row(6).find("cwd: " + dir.Path().string()), std::string::npos);
  // A later entry replaces the default of the same name.
  EXPECT_NE(term.Row(7).find("TERM=vt100 colours=0 E2E_MARK=here"), std::string::npos);
}

TEST(TerminalHarness, SendsKeysAsAnXtermDoes) {
  TerminalSession term(Fixture());
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the fixture"));
  const struct {
    Key key;
    const char* hex;
  } cases[] = {
      {Key::Up, "1b 5b 41"},        {Key::Down, "1b 5b 42"},    {Key::Right, "1b 5b 43"},
      {Key::Left, "1b 5b 44"},      {Key::Home, "1b 5b 48"},    {Key::End, "1b 5b 46"},
      {Key::PgUp, "1b 5b 35 7e"},   {Key::PgDn, "1b 5b 36 7e"}, {Key::Ins, "1b 5b 32 7e"},
      {Key::Del, "1b 5b 33 7e"},    {Key::F1, "1b 4f 50"},      {Key::F9, "1b 5b 32 30 7e"},
      {Key::F10, "1b 5b 32 31 7e"}, {Key::Enter, "0d"},         {Key::Backspace, "7f"},
  };
  // Each key is waited for before the next is pressed, so every key forms a burst of its own. The
  // number in the expected text keeps the line left by an earlier key from matching.
  int burst = 0;
  for (const auto& c : cases) {
    term.Press(c.key);
    const std::string expected = "last #" + std::to_string(++burst) + ": " + c.hex;
    ASSERT_TRUE(term.WaitFor(ShowsAt(9, 1, expected + " "), expected));
  }
  // A lone ESC stays alone even when a key follows at once.
  term.Press(Key::Esc);
  term.Send("a");
  // After the 15 keys of the table, ESC is burst 16 and the letter burst 17. Row 9 shows only the
  // latest burst, so ESC is looked up in the log, on row 10 + 15 % 14 = 11.
  ASSERT_TRUE(term.WaitFor(ShowsAt(9, 1, "last #" + std::to_string(burst + 2) + ": 61 "),
                           "the key after ESC"));
  // The fixture logs burst n on row 10 + (n - 1) % 14.
  EXPECT_EQ(term.Text(10 + burst % 14, 1, 9), "keys: 1b ");
}

TEST(TerminalHarness, TracksCursorBellAndBytes) {
  TerminalSession term(Fixture());
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the fixture"));
  // The cursor is read without a condition to wait for, so the output has to fall quiet first.
  term.Settle();
  EXPECT_FALSE(term.CursorState().visible);
  EXPECT_EQ(term.CursorState().row, 25);
  EXPECT_EQ(term.CursorState().column, 5);
  const auto before = term.BytesReceived();
  EXPECT_GT(before, 0u);
  term.Send("c");
  ASSERT_TRUE(term.WaitFor([](const TerminalSession& s) { return s.CursorState().visible; },
                           "the cursor shown"));
  EXPECT_GT(term.BytesReceived(), before);
  term.Send("b");
  // The count runs from the start of the session, so a bell rung earlier would make this 2 and
  // fail the wait.
  ASSERT_TRUE(term.WaitFor([](const TerminalSession& s) { return s.Bells() == 1; }, "a bell"));
}

TEST(TerminalHarness, ResizesThePtyAndTheTerminal) {
  TerminalSession term(Fixture());
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size: 25x80"), "the fixture"));
  term.Resize(30, 100);
  // The harness's own size changes within Resize, while the program's redraw arrives later and
  // needs the wait below.
  EXPECT_EQ(term.Rows(), 30);
  EXPECT_EQ(term.Columns(), 100);
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size: 30x100"), "the new size"));
  EXPECT_EQ(term.Row(30).size(), 100u);
}

TEST(TerminalHarness, ReportsHowTheProgramEnded) {
  struct Case {
    const char* key;  // nullptr: SIGKILL instead
    bool exited;
    int code;
    int signal;
  };
  // Where a case has no exit code or no signal, it expects the ExitStatus default, -1 or 0.
  for (const Case& c :
       {Case{"q", true, 0, 0}, Case{"x", true, 3, 0}, Case{nullptr, false, -1, SIGKILL}}) {
    SCOPED_TRACE(c.key ? c.key : "SIGKILL");
    TerminalSession term(Fixture());
    ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the fixture"));
    if (c.key)
      term.Send(c.key);
    else
      term.Signal(SIGKILL);
    // This also reads everything the program wrote before it ended, so the screen checks below see
    // any restoring sequences.
    const ExitStatus status = term.WaitForExit();
    EXPECT_TRUE(status.ended);
    EXPECT_TRUE(term.Ended());
    EXPECT_EQ(status.exited, c.exited);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.signal, c.signal);
    // A normal end restores the terminal; a killed ncurses program cannot.
    EXPECT_EQ(term.AltScreen(), c.key == nullptr);
    EXPECT_EQ(term.CursorState().visible, c.key != nullptr);
  }
}

TEST(TerminalHarness, FailsAWaitWithTheScreen) {
  TerminalSession term(Fixture());
  ASSERT_TRUE(term.WaitFor(RowContains(8, "size:"), "the fixture"));
  // The macro catches the failure WaitFor itself reports and looks for row 1 of the dump in its
  // message. The inner EXPECT_FALSE passes, which leaves exactly the one failure the macro
  // demands.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(term.WaitFor(ScreenContains("never shown"), "a missing text",
                                                    std::chrono::milliseconds{200})),
                          " 1|fixture ready");
  term.Send("q");
  term.WaitForExit();
  EXPECT_NONFATAL_FAILURE(
      EXPECT_FALSE(term.WaitFor(ScreenContains("never shown"), "a text after the end")),
      "the program ended");
}

TEST(TerminalHarness, CopiesAPackageAndRemovesTheCopy) {
  SourceTree tree;
  // Declared outside the block so that the path is still known once the copy's owner is gone.
  std::filesystem::path copy;
  {
    TempPackageDir dir(tree.path);
    copy = dir.Path();
    EXPECT_NE(copy, tree.path);
    // The three bytes are x, CR and LF, so the line ending came through the copy unchanged.
    EXPECT_EQ(std::filesystem::file_size(dir / "HOLIDAYS.DAT"), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "SUB" / "A.DOC"));
  }
  EXPECT_FALSE(std::filesystem::exists(copy));
}

}  // namespace
}  // namespace orbidex::e2e
