// The built shell with its real sibling programs: a person entered in the
// natal-details form, planet locations computed, planner files built and
// archived, and the shell started again by the planner builder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell_screens.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

// A submenu's items stand on consecutive rows from row 9.
constexpr int ItemRow(int item) { return 8 + item; }
// Where a menu shows that a step has been done.
constexpr int kDoneColumn = 19;

// Keys the harness has no name for, as xterm sends them.
constexpr std::string_view kF3 = "\x1bOR";
constexpr std::string_view kCtrlEnd = "\x1b[1;5F";

// Computing and archiving can take a while on a loaded machine.
constexpr milliseconds kComputing{15000};

constexpr const char* kPlannerSize = "307840";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs a program found on PATH with these arguments, no shell between, and
// collects what it writes to its standard output.
ToolRun RunTool(const std::vector<std::string>& argv) {
  ToolRun run;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(pipeFds[0]);
  return run;
}

// Whether an archive listing has a line for this member (its last word)
// that gives this size.
bool ListsMember(const std::string& listing, const std::string& name, const std::string& size) {
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty() || tokens.back() != name) continue;
    for (const std::string& token : tokens)
      if (token == size) return true;
  }
  return false;
}

// The cursor where a field editor waits for the first key of a field.
ScreenCondition EditingAt(int row, int column) {
  return [=](const TerminalSession& s) {
    const Cursor c = s.CursorState();
    return c.visible && c.row == row && c.column == column;
  };
}

// The natal-details form's fields: row, width and what a person types.
struct FormEntry {
  int row;
  int width;
  const char* text;
};
constexpr int kFormFieldColumn = 20;

const FormEntry kNewPerson[] = {
    {4, 38, "Zed Zephyr"},    {5, 8, "ZED"},           {7, 10, "1990-05-17"},
    {8, 5, "14:30"},          {9, 6, "+01:00"},        {10, 30, "Lyon, France"},
    {11, 12, "45.764N"},      {12, 12, "4.8357E"},     {14, 30, "Montreal, Canada"},
    {15, 12, "45.5017N"},     {16, 12, "73.5673W"},    {17, 6, "-04:00"},
    {19, 1, "B"},             {20, 2, "07"},           {21, 4, "2027"},
};

class PlannerE2e : public testing::Test {
 protected:
  // The main menu's item opened as a submenu.
  TerminalSession& LaunchToSubmenu(char digit, const std::string& title) {
    return e2e::LaunchToSubmenu(session_, package_, digit, title);
  }

  static bool WaitForPicker(TerminalSession& term) {
    return term.WaitFor(AllOf({RowContains(4, "enter filename for person to compute"),
                               ShowsAt(7, 1, "» ANNA      Anna Lindqvist")}),
                        "the picker's list");
  }

  std::string Read(std::string_view name) const { return ReadFile(package_ / name); }
  bool Exists(std::string_view name) const { return fs::exists(package_ / name); }

  TempPackageDir package_;
  std::unique_ptr<TerminalSession> session_;
};

TEST_F(PlannerE2e, ANewPersonEnteredInTheFormIsSavedAndListedByThePicker) {
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  term.Press(Key::Enter);
  ASSERT_TRUE(WaitForPicker(term));
  term.Send("+");
  ASSERT_TRUE(term.WaitFor(RowContains(2, "Natal details of a new person."), "the empty form"));

  for (const FormEntry& field : kNewPerson) {
    SCOPED_TRACE(field.text);
    ASSERT_TRUE(term.WaitFor(EditingAt(field.row, kFormFieldColumn), "the field open", kComputing));
    // Some fields start with a suggestion: erase it first.
    term.Send(kCtrlEnd);
    ASSERT_TRUE(term.WaitFor(ShowsAt(field.row, kFormFieldColumn, Blanks(field.width)),
                             "the field empty"));
    term.Send(field.text);
    ASSERT_TRUE(term.WaitFor(ShowsAt(field.row, kFormFieldColumn, Field(field.text, field.width)),
                             "the text typed"));
    if (&field != &kNewPerson[std::size(kNewPerson) - 1]) term.Press(Key::Enter);
  }
  term.Send(kF3);
  ASSERT_TRUE(term.WaitFor(
      AllOf({ShowsAt(23, 2, " Save ZED.NAT? "), ShowsAt(23, 44, "N O")}), "the save question"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({MenuShows(kPrepareTitle, ItemRow(2)), ShowsAt(ItemRow(1), kDoneColumn, "«")}),
      "the menu with the details done", kComputing));

  const std::string natal = Read("ZED.NAT");
  EXPECT_EQ(natal.substr(0, 12), "Zed Zephyr\r\n");
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = natal.find('\n', at)) != std::string::npos; ++at) {
    EXPECT_TRUE(at > 0 && natal[at - 1] == '\r') << "a bare LF at byte " << at;
    ++lines;
  }
  EXPECT_EQ(lines, 270u);
  EXPECT_EQ(natal.substr(natal.size() - 2), "\r\n");
  // The builder steps must work on the person just entered.
  EXPECT_EQ(Read("PLANNERS"), "ZED\r\n");

  // A new look at the disk lists the new person with the name.
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainMenuTitle, 9), "the main menu"));
  term.Send("1");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(1)), "the Prepare menu"));
  term.Press(Key::Enter);
  ASSERT_TRUE(WaitForPicker(term));
  ASSERT_TRUE(term.WaitFor(ScreenContains("ZED       Zed Zephyr"), "the new person listed"));
  term.Press(Key::Esc);
  EXPECT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(2)), "the Prepare menu again"));
}

TEST_F(PlannerE2e, PreparingAPlannerComputesBuildsAndArchivesIt) {
  ASSERT_FALSE(Exists("SAMPLE.POS"));
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  const pid_t shell = term.Pid();

  // Specify personal details: pick SAMPLE and leave its form unchanged.
  term.Press(Key::Enter);
  ASSERT_TRUE(WaitForPicker(term));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(ShowsAt(8, 1, "» JONES"), "JONES selected"));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(ShowsAt(9, 1, "» SAMPLE"), "SAMPLE selected"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({RowContains(2, "Editing file: SAMPLE.NAT"), EditingAt(4, kFormFieldColumn)}),
      "SAMPLE's form"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(
      AllOf({MenuShows(kPrepareTitle, ItemRow(2)), ShowsAt(ItemRow(1), kDoneColumn, "«")}),
      "the menu at step 2"));
  EXPECT_EQ(Read("PLANNERS"), "SAMPLE  \r\n");

  // Compute planet locations.
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({MenuShows(kPrepareTitle, ItemRow(3)), ShowsAt(ItemRow(2), kDoneColumn, "«")}),
      "the menu at step 3", kComputing));
  EXPECT_EQ(Read("SAMPLE.POS").rfind("POSITIONS,2,SAMPLE,B,07,2027,", 0), 0u);

  // Build the planner file: the builder takes the shell's place and starts
  // it again at the next step.
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(4)), "the shell again, at step 4",
                           kComputing));
  EXPECT_EQ(term.Pid(), shell);
  EXPECT_FALSE(term.Ended());
  // A fresh run of the shell knows no steps done.
  EXPECT_EQ(term.Text(ItemRow(2), kDoneColumn, 1), " ");

  ASSERT_TRUE(Exists("PLANNERS.LZH"));
  const ToolRun listing = RunTool({"lha", "l", (package_ / "PLANNERS.LZH").string()});
  EXPECT_EQ(listing.status, 0) << listing.output;
  EXPECT_TRUE(ListsMember(listing.output, "SAMPLE.B07", kPlannerSize)) << listing.output;
  // The planner file is kept in the archive only.
  EXPECT_FALSE(Exists("SAMPLE.B07"));
}

TEST_F(PlannerE2e, UnattendedProcessingBuildsTheMarkedPlannersIntoAZipArchive) {
  std::ofstream(package_ / "ORBIDEX.OPT", std::ios::binary) << "/A:PLANNERS/E:/F:/Z:ZIP/V:1.9\r\n";
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);

  // Enter file(s) to process: mark ANNA and JONES.
  term.Send("3");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(3)), "item 3"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({RowContains(4, "mark filenames of planners to prepare"),
                                  ShowsAt(7, 1, "»  ANNA      Anna Lindqvist")}),
                           "the marking list"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ShowsAt(7, 1, "»► ANNA"), "ANNA marked"));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(ShowsAt(8, 1, "»  JONES"), "JONES selected"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(7, 1, " ► ANNA"), ShowsAt(8, 1, "»► JONES")}),
                           "both marked"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(ShowsAt(25, 1, "File `PLANNERS' is now built."), "the message"));
  EXPECT_EQ(Read("PLANNERS"), "ANNA\r\nJONES\r\n");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(3)), "Other functions again"));

  // Unattended processing.
  term.Send("4");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(4)), "item 4"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(3, 20, "Ready to perform unattended processing."),
                                  ShowsAt(23, 44, "N O")}),
                           "the confirmation buttons"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(4)), "the shell again, at item 4",
                           kComputing));

  ASSERT_TRUE(Exists("PLANNERS.ZIP"));
  const ToolRun listing = RunTool({"unzip", "-l", (package_ / "PLANNERS.ZIP").string()});
  EXPECT_EQ(listing.status, 0) << listing.output;
  // Anna's is a pocket planner for the whole year, Jones's a wallet one for March.
  for (const char* member : {"ANNA.P00", "JONES.W03"}) {
    EXPECT_TRUE(ListsMember(listing.output, member, kPlannerSize)) << member << "\n"
                                                                   << listing.output;
    EXPECT_FALSE(Exists(member)) << member << " left beside the archive";
  }
}

}  // namespace
}  // namespace orbidex::e2e
