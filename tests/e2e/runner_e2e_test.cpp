// The built shell starting sibling programs in a real terminal. The siblings
// are stand-ins written into a copy of the package: each records the
// argument it was given, bytes unchanged, and the planner stand-in starts
// the shell again with it, as the real one does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell_screens.h"
#include "support/files.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

// A submenu's items stand on consecutive rows from row 9.
constexpr int ItemRow(int item) { return 8 + item; }

class RunnerE2e : public testing::Test {
 protected:
  RunnerE2e() {
    // Whatever sibling programs the package holds make way for the stand-ins.
    for (const auto& entry : fs::directory_iterator(package_.Path())) {
      std::string name = entry.path().filename().string();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const char* sibling : {"rezazeva", "dovoziri", "zereruze"})
        if (name == sibling || name == std::string(sibling) + ".exe") fs::remove(entry.path());
    }
    // The tail is kept in <name>.arg in the current directory.
    Sibling("rezazeva",
            "printf '%s' \"$1\" > rezazeva.arg\n"
            "printf '\\033[2J\\033[HNATAL DETAILS STAND-IN\\n'\n"
            "read answer\n"
            "printf '%s' \"$answer\" > rezazeva.answer\n");
    Sibling("dovoziri", "printf '%s' \"$1\" > dovoziri.arg\n");
    Sibling("zereruze",
            "printf '%s' \"$1\" > zereruze.arg\n"
            "exec ./orbidex \"$1\"\n");
  }

  void Sibling(const std::string& name, const std::string& body) {
    const fs::path path = package_ / name;
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  std::string Recorded(const std::string& name) const {
    return test::ReadWholeHostFile(package_ / name);
  }

  // The main menu's item opened as a submenu.
  TerminalSession& LaunchToSubmenu(char digit, const std::string& title) {
    return e2e::LaunchToSubmenu(session_, package_, digit, title);
  }

  TempPackageDir package_;
  std::unique_ptr<TerminalSession> session_;
};

TEST_F(RunnerE2e, ANatalDetailsRunReturnsToTheRepaintedMenuAtTheNextStep) {
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(RowContains(4, "enter filename for person to compute"), "the picker"));
  term.Send("+");
  ASSERT_TRUE(term.WaitFor(ScreenContains("NATAL DETAILS STAND-IN"), "the sibling on screen"));
  // The sibling reads its line; the "4" after it is left over and must not
  // reach the menu, where it would select item 4.
  term.Send("Ann Lee\r4");
  ASSERT_TRUE(
      term.WaitFor(AllOf({MenuShows(kPrepareTitle, ItemRow(2)), ShowsAt(ItemRow(1), 19, "«")}),
                   "the menu with item 1 done and item 2 selected"));
  term.Settle();
  EXPECT_TRUE(term.WaitFor(MarkerAt(ItemRow(2)), "item 2 still selected"));
  EXPECT_FALSE(ScreenContains("NATAL DETAILS STAND-IN")(term));
  EXPECT_EQ(Recorded("rezazeva.arg"), "\xF7 ");
  EXPECT_EQ(Recorded("rezazeva.answer"), "Ann Lee");
  EXPECT_EQ(Recorded("PLANNERS"), " \r\n");
}

TEST_F(RunnerE2e, BuildingAPlannerHandsOverAndTheShellComesBackAtPrintAPlanner) {
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  const pid_t shell = term.Pid();
  term.Send("3");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(4)), "the shell again, at item 4"));
  EXPECT_EQ(Recorded("zereruze.arg"),
            "\xF7"
            "1.4");
  // The same process all along: the sibling took the shell's place.
  EXPECT_EQ(term.Pid(), shell);
  EXPECT_FALSE(term.Ended());
  // A fresh run of the shell: ESC leaves for the main menu at item 1.
  term.Press(Key::Esc);
  EXPECT_TRUE(term.WaitFor(MenuShows(kMainMenuTitle, 9), "the main menu"));
}

TEST_F(RunnerE2e, UnattendedProcessingRunsThePlanetsAndResumesAtItself) {
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);
  term.Send("4");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ShowsAt(3, 20, "Ready to perform unattended processing."),
                           "the confirmation screen"));
  // The box throws away keys typed before its buttons show.
  ASSERT_TRUE(term.WaitFor(ShowsAt(23, 44, "N O"), "the confirmation buttons"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(4)), "the shell again, at item 4"));
  EXPECT_EQ(Recorded("dovoziri.arg"), "\xF7");
  EXPECT_EQ(Recorded("zereruze.arg"),
            "\xF7"
            "4.4");
}

}  // namespace
}  // namespace orbidex::e2e
