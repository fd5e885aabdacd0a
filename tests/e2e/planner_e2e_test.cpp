// The built shell with its real sibling programs: a person entered in the
// natal-details form, planet locations computed, planner files built and
// archived (LZH, ZIP and ZOO), and the shell started again by the planner
// builder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "archives/lzh_coder.h"
#include "archives/lzh_writer.h"
#include "archives/zoo_archive.h"
#include "archives/zoo_listing.h"
#include "shell_screens.h"
#include "support/files.h"
#include "support/print_fixtures.h"
#include "support/zoo_fixture.h"
#include "support/zoo_lzw_encoder.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

// A submenu's items stand on consecutive rows from row 9.
constexpr int ItemRow(int item) { return 8 + item; }
// Where a menu shows that a step has been done.
constexpr int kDoneColumn = 19;

// Keys the harness has no name for, as xterm sends them.
constexpr std::string_view kF2 = "\x1bOQ";
constexpr std::string_view kF3 = "\x1bOR";
constexpr std::string_view kCtrlEnd = "\x1b[1;5F";

// Computing and archiving can take a while on a loaded machine.
constexpr milliseconds kComputing{15000};

constexpr const char* kPlannerSize = "307840";

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs a program found on PATH with these arguments, no shell between, in
// directory (empty: ours), and collects what it writes to its standard
// output.
ToolRun RunTool(const std::vector<std::string>& argv, const fs::path& directory = {}) {
  ToolRun run;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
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

// The natal-details form's fields: row, width and what a person types. The
// places are looked up in the atlas (F2), which fills in the coordinates,
// the time zone and the offset; the cursor then stands on the offset.
// Typed beyond ASCII, the field shows what it took (shown), and the atlas
// may only be asked (listsFirst: the town its list shows first), the
// person then typing the rest.
struct FormEntry {
  int row;
  int width;
  const char* text;
  bool lookUp = false;
  const char* shown = nullptr;
  const char* listsFirst = nullptr;
};
constexpr int kFormFieldColumn = 20;

const FormEntry kNewPerson[] = {
    {3, 38, "Zed Zephyr"}, {4, 8, "ZED"},         {6, 10, "1990-05-17"},
    {7, 5, "14:30"},       {8, 30, "Lyon", true}, {13, 30, "Montreal", true},
    {18, 24, "ca-qc_fr"},  {19, 1, "B"},          {20, 2, "07"},
    {21, 4, "2027"},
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

  std::string Read(std::string_view name) const { return test::ReadWholeHostFile(package_ / name); }
  bool Exists(std::string_view name) const { return fs::exists(package_ / name); }

  // From the Prepare menu: the picker's "+" opens the form for a new person.
  static void OpenNewPersonForm(TerminalSession& term) {
    term.Press(Key::Enter);
    ASSERT_TRUE(WaitForPicker(term));
    term.Send("+");
    ASSERT_TRUE(term.WaitFor(RowContains(2, "Natal details of a new person."), "the empty form"));
  }

  // Types the fields in turn, as a person does; the last stays open.
  static void TypeFields(TerminalSession& term, std::span<const FormEntry> fields) {
    for (const FormEntry& field : fields) {
      SCOPED_TRACE(field.text);
      ASSERT_TRUE(
          term.WaitFor(EditingAt(field.row, kFormFieldColumn), "the field open", kComputing));
      // Some fields start with a suggestion: erase it first.
      term.Send(kCtrlEnd);
      ASSERT_TRUE(term.WaitFor(ShowsAt(field.row, kFormFieldColumn, Blanks(field.width)),
                               "the field empty"));
      term.Send(field.text);
      ASSERT_TRUE(term.WaitFor(
          ShowsAt(field.row, kFormFieldColumn,
                  field.shown ? std::string(field.shown) : Field(field.text, field.width)),
          "the text typed"));
      if (field.lookUp || field.listsFirst) {
        term.Send(kF2);
        ASSERT_TRUE(term.WaitFor(RowContains(5, "in the atlas for"), "the atlas's towns"));
      }
      if (field.lookUp) {
        term.Press(Key::Enter);
        // Past the coordinates and the zone, on the offset.
        ASSERT_TRUE(term.WaitFor(EditingAt(field.row + 4, kFormFieldColumn), "the offset field"));
      } else if (field.listsFirst) {
        EXPECT_TRUE(term.WaitFor(ShowsAt(6, 2, field.listsFirst), "the town first"));
        term.Press(Key::Esc);
        ASSERT_TRUE(term.WaitFor(EditingAt(field.row, kFormFieldColumn), "the field again"));
      }
      if (&field != &fields.back()) term.Press(Key::Enter);
    }
  }

  // Specify personal details for a new person, typed into the form, and
  // saved; the menu then stands at step 2.
  static void EnterNewPerson(TerminalSession& term) {
    OpenNewPersonForm(term);
    if (testing::Test::HasFatalFailure()) return;
    TypeFields(term, kNewPerson);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(11, kFormFieldColumn, "Europe/Paris"),
                                    ShowsAt(12, kFormFieldColumn, "+02:00  CEST"),
                                    ShowsAt(16, kFormFieldColumn, "America/Toronto"),
                                    ShowsAt(17, kFormFieldColumn, "-04:00  EDT on 2027-07-01")}),
                             "the zones and their offsets"));
    term.Send(kF3);
    ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(23, 2, " Save ZED.NAT? "), ShowsAt(23, 44, "N O")}),
                             "the save question"));
    term.Press(Key::Enter);
    ASSERT_TRUE(term.WaitFor(
        AllOf({MenuShows(kPrepareTitle, ItemRow(2)), ShowsAt(ItemRow(1), kDoneColumn, "«")}),
        "the menu with the details done", kComputing));
  }

  // Compute planet locations, then build the planner file: the builder
  // takes the shell's place and starts it again at the next step.
  static void ComputeAndBuild(TerminalSession& term, const std::string& person) {
    const pid_t shell = term.Pid();
    term.Press(Key::Enter);
    ASSERT_TRUE(term.WaitFor(
        AllOf({MenuShows(kPrepareTitle, ItemRow(3)), ShowsAt(ItemRow(2), kDoneColumn, "«")}),
        "the menu at step 3", kComputing));
    term.Press(Key::Enter);
    ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(4)), "the shell again, at step 4",
                             kComputing))
        << person;
    EXPECT_EQ(term.Pid(), shell);
    EXPECT_FALSE(term.Ended());
    // A fresh run of the shell knows no steps done.
    EXPECT_EQ(term.Text(ItemRow(2), kDoneColumn, 1), " ");
  }

  TempPackageDir package_;
  std::unique_ptr<TerminalSession> session_;
};

TEST_F(PlannerE2e, ANewPersonEnteredInTheFormIsSavedAndListedByThePicker) {
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  EnterNewPerson(term);
  if (HasFatalFailure()) return;

  const std::string natal = Read("ZED.NAT");
  EXPECT_EQ(natal.substr(0, 12), "Zed Zephyr\r\n");
  for (const char* line :
       {"Birth UTC offset: +02:00\r\n", "Birth place:      Lyon, ", "Use UTC offset:   -04:00\r\n",
        "Birth time zone:  Europe/Paris\r\n", "Use time zone:    America/Toronto\r\n",
        "Holiday region:   ca-qc_fr\r\n"})
    EXPECT_NE(natal.find(line), std::string::npos) << line;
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

// Accented names typed in a UTF-8 terminal: the code page's letters go into
// the file as they are, the others as their look-alikes, and the atlas
// finds the towns from either spelling.
TEST_F(PlannerE2e, AccentedNamesTypedInAreSavedInTheCodePage) {
  static const FormEntry kAccented[] = {
      {3, 38, "J\u00f6rg M\u00fcller", false, "J\u00f6rg M\u00fcller "},
      {4, 8, "JORG"},
      {6, 10, "1990-05-17"},
      {7, 5, "14:30"},
      {8, 30, "Z\u00fcrich", false, "Z\u00fcrich ", "Zurich                    Canton of Zurich"},
      {9, 12, "47.36667N"},
      {10, 12, "8.55E"},
      {11, 32, "Europe/Zurich"},
      {12, 6, "+02:00"},
      {13, 30, "S\u00e3o Paulo", false, "Sao Paulo ", "Sao Paulo                 Sao Paulo"},
      {14, 12, "23.5475S"},
      {15, 12, "46.63611W"},
      {16, 32, "America/Sao_Paulo"},
      {17, 6, "-03:00"},
      {18, 24, ""},
      {19, 1, "B"},
      {20, 2, "07"},
      {21, 4, "2027"},
  };
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  OpenNewPersonForm(term);
  if (HasFatalFailure()) return;
  TypeFields(term, kAccented);
  if (HasFatalFailure()) return;
  term.Send(kF3);
  ASSERT_TRUE(term.WaitFor(ShowsAt(23, 2, " Save JORG.NAT? "), "the save question"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(2)), "the menu at step 2", kComputing));

  const std::string natal = Read("JORG.NAT");
  EXPECT_EQ(natal.substr(0, 13), "J\x94rg M\x81ller\r\n");
  for (const char* line :
       {"Birth place:      Z\x81rich\r\n", "Place of use:     Sao Paulo\r\n",
        "Birth time zone:  Europe/Zurich\r\n", "Use time zone:    America/Sao_Paulo\r\n"})
    EXPECT_NE(natal.find(line), std::string::npos) << line;
}

// A sibling program opens in the palette the shell shows, F9 included.
TEST_F(PlannerE2e, TheFormOpensInThePaletteTheShellShows) {
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  term.Press(Key::F9);
  ASSERT_TRUE(
      term.WaitFor(AllOf({ShowsAt(3, 1, "F9: color on "), MenuShows(kPrepareTitle, ItemRow(1))}),
                   "the monochrome menu"));
  OpenNewPersonForm(term);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.WaitFor(EditingAt(3, kFormFieldColumn), "the form's first field"));
  term.Settle();
  EXPECT_EQ(CountColouredCells(term), 0) << term.Dump(true);
  EXPECT_TRUE(term.CellAt(3, kFormFieldColumn).reverse);  // a field: bright on light grey
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(2)), "the Prepare menu again"));
  EXPECT_EQ(CountColouredCells(term), 0) << term.Dump(true);
}

TEST_F(PlannerE2e, PreparingAPlannerComputesBuildsAndArchivesIt) {
  ASSERT_FALSE(Exists("SAMPLE.POS"));
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);

  // Specify personal details: pick SAMPLE and leave its form unchanged.
  term.Press(Key::Enter);
  ASSERT_TRUE(WaitForPicker(term));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(ShowsAt(8, 1, "» JONES"), "JONES selected"));
  term.Press(Key::Down);
  ASSERT_TRUE(term.WaitFor(ShowsAt(9, 1, "» SAMPLE"), "SAMPLE selected"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({RowContains(2, "Editing file: SAMPLE.NAT"), EditingAt(3, kFormFieldColumn)}),
      "SAMPLE's form"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(
      AllOf({MenuShows(kPrepareTitle, ItemRow(2)), ShowsAt(ItemRow(1), kDoneColumn, "«")}),
      "the menu at step 2"));
  EXPECT_EQ(Read("PLANNERS"), "SAMPLE  \r\n");

  ComputeAndBuild(term, "SAMPLE");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Read("SAMPLE.POS").rfind("POSITIONS,4,SAMPLE,B,07,2027,", 0), 0u);

  ASSERT_TRUE(Exists("PLANNERS.LZH"));
  const ToolRun listing = RunTool({"lha", "l", (package_ / "PLANNERS.LZH").string()});
  EXPECT_EQ(listing.status, 0) << listing.output;
  EXPECT_TRUE(ListsMember(listing.output, "SAMPLE.B07", kPlannerSize)) << listing.output;
  // The planner file is kept in the archive only.
  EXPECT_FALSE(Exists("SAMPLE.B07"));
}

// No zoo is installed: the package keeps its ZOO archive itself.
TEST_F(PlannerE2e, WithTheZooMethodANewPersonsPlannerEndsInPlannersZoo) {
  std::ofstream(package_ / "ORBIDEX.OPT", std::ios::binary) << "/A:PLANNERS/E:/F:/Z:ZOO/V:1.9\r\n";
  TerminalSession& term = LaunchToSubmenu('1', kPrepareTitle);
  EnterNewPerson(term);
  if (HasFatalFailure()) return;
  ComputeAndBuild(term, "ZED");
  if (HasFatalFailure()) return;

  ASSERT_TRUE(Exists("PLANNERS.ZOO"));
  EXPECT_FALSE(Exists("ZED.B07"));
  EXPECT_FALSE(Exists("PLANNERS.LZH"));
  const std::string path = (package_ / "PLANNERS.ZOO").string();
  const ZooDirectory dir = ReadZooDirectory(Read("PLANNERS.ZOO"));
  ASSERT_EQ(dir.error, 0);
  std::string listing;
  for (const std::string& line : ZooListing("PLANNERS.ZOO", dir.members)) listing += line + "\n";
  ASSERT_TRUE(ListsMember(listing, "ZED.B07", kPlannerSize)) << listing;
  ASSERT_EQ(dir.members.size(), 1u);
  ASSERT_EQ(ExtractZooMember(path, dir.members[0], (package_ / "ZED.B07").string()), 0);
  EXPECT_EQ(Read("ZED.B07").size(), 307840u);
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
  ASSERT_TRUE(
      term.WaitFor(AllOf({ShowsAt(7, 1, " ► ANNA"), ShowsAt(8, 1, "»► JONES")}), "both marked"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(ShowsAt(25, 1, "File `PLANNERS' is now built."), "the message"));
  EXPECT_EQ(Read("PLANNERS"), "ANNA\r\nJONES\r\n");
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(3)), "Other functions again"));

  // Unattended processing.
  term.Send("4");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(4)), "item 4"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({ShowsAt(3, 20, "Ready to perform unattended processing."), ShowsAt(23, 44, "N O")}),
      "the confirmation buttons"));
  term.Press(Key::Enter);
  ASSERT_TRUE(
      term.WaitFor(MenuShows(kOtherTitle, ItemRow(4)), "the shell again, at item 4", kComputing));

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

// One copy of a planner file, both sides, in booklet order.
std::string PrintedCopy(const std::string& planner, const test::PlannerSizeBytes& size) {
  const auto page = [&planner](int p) {
    return planner.substr(static_cast<std::size_t>(p - 1) * 74 * 52, 74 * 52);
  };
  std::string out;
  for (const test::SheetRow& row : test::kBookletSheets)
    out += size.left + page(row.leftA) + size.right + page(row.rightA) +
           (row.sheet == 1 ? size.fold : "") + "\f";
  for (const test::SheetRow& row : test::kBookletSheets)
    out += size.left + page(row.leftB) + size.right + page(row.rightB) + "\f";
  return out;
}

// The job waits for a typed line right after this question.
ScreenCondition Asking(std::string question) {
  return [question](const TerminalSession& s) {
    const Cursor c = s.CursorState();
    return c.visible && c.column > 1 && s.Text(c.row, 1, c.column - 1).ends_with(question);
  };
}

// Answers every question of the planner job for one copy of both sides.
bool PrintOneCopy(TerminalSession& term, const std::string& fileName, const std::string& flip) {
  const std::pair<ScreenCondition, std::string> steps[] = {
      {AllOf({Asking("How many copies (press ENTER for 1 copy)? "),
              ScreenContains("Ready to print Orbidex planner for " + fileName)}),
       "the copies question"},
      {Asking("Press ENTER to print side A else enter B to print side B only."),
       "the side question"},
      {Asking("Restart at what sheet of side A (press ENTER for all, type 0 for none): "),
       "side A"},
      {ScreenContains(flip), "the flip guidance"},
      {Asking("Restart at what sheet of side B (press ENTER for all, type 0 for none): "),
       "side B"},
      {Asking("Remove finished output from printer.  Press ENTER."), "the end of the copy"},
  };
  for (const auto& [condition, what] : steps) {
    if (!term.WaitFor(condition, what, kComputing)) return false;
    term.Press(Key::Enter);
  }
  return true;
}

// The members of an archive, taken out by its own tool into a directory.
std::string MemberOf(const fs::path& archive, const std::string& method,
                     const std::string& member) {
  const fs::path out = fs::path(archive).replace_extension(".OUT");
  fs::create_directory(out);
  if (method == "ZIP") RunTool({"unzip", "-o", "-d", out.string(), archive.string()});
  if (method == "LZH") RunTool({"lha", "xfw=" + out.string(), archive.string()});
  if (method == "ARC") RunTool({"arc", "xo", archive.string()}, out);
  for (const auto& entry : fs::directory_iterator(out)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == member) return test::ReadWholeHostFile(entry.path());
  }
  return {};
}

class PlannerPrintE2e : public PlannerE2e, public testing::WithParamInterface<const char*> {};

TEST_P(PlannerPrintE2e, PlannersBuiltUnattendedAreListedAnnotatedMarkedAndPrinted) {
  const std::string method = GetParam();
  const std::map<std::string, std::string> tools = {
      {"LZH", "lha"}, {"ZIP", "unzip"}, {"ARC", "arc"}};
  if (RunTool({"which", tools.at(method)}).status != 0)
    GTEST_SKIP() << tools.at(method) << " is not installed";
  std::ofstream(package_ / "ORBIDEX.OPT", std::ios::binary)
      << "/A:PLANNERS/E:/F:/Z:" + method + "/V:1.9\r\n";
  std::ofstream(package_ / "PLANNERS", std::ios::binary) << "ANNA\r\nJONES\r\n";
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);

  // Unattended processing builds and archives both planners.
  term.Send("4");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(4)), "item 4"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ShowsAt(23, 44, "N O"), "the confirmation buttons"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(4)), "the shell again", kComputing));
  const fs::path archive = package_ / ("PLANNERS." + method);
  ASSERT_TRUE(fs::exists(archive));

  // Print several planners: both listed with their person, size and month.
  term.Send("5");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(5)), "item 5"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(
      AllOf({RowContains(4, "mark filenames of planners to print"),
             ShowsAt(7, 1, "»   ANNA    .P00  Anna Lindqvist"), ShowsAt(7, 61, "Pocket    Yearly"),
             ShowsAt(8, 1, "    JONES   .W03  Gareth Jones"), ShowsAt(8, 61, "Wallet    March")}),
      "the annotated planners", kComputing));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ShowsAt(7, 1, "» ►"), "ANNA marked"));
  term.Press(Key::Down);
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(7, 1, "  ►"), ShowsAt(8, 1, "» ►")}), "both marked"));
  term.Press(Key::Esc);

  ASSERT_TRUE(
      PrintOneCopy(term, "ANNA.P00", "for pocket and wallet sizes flip the paper width-wise"));
  ASSERT_TRUE(
      PrintOneCopy(term, "JONES.W03", "for pocket and wallet sizes flip the paper width-wise"));
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(5)), "the menu again", kComputing));

  // Each taken out of the archive for its job and deleted after it.
  EXPECT_FALSE(Exists("ANNA.P00"));
  EXPECT_FALSE(Exists("JONES.W03"));
  EXPECT_FALSE(Exists("PLANNERS.DIR"));
  const std::string anna = MemberOf(archive, method, "ANNA.P00");
  const std::string jones = MemberOf(archive, method, "JONES.W03");
  ASSERT_EQ(anna.size(), 307840u);
  ASSERT_EQ(jones.size(), 307840u);
  const std::string expected = test::ExpectedDownload(Read(test::kPocketBytes.fontFile)) +
                               test::kPocketBytes.setUp + PrintedCopy(anna, test::kPocketBytes) +
                               test::ExpectedDownload(Read(test::kWalletBytes.fontFile)) +
                               test::kWalletBytes.setUp + PrintedCopy(jones, test::kWalletBytes);
  const std::string printed = Read("LPT1.PRN");
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected) << "LPT1.PRN differs from the planners' stream";
}

INSTANTIATE_TEST_SUITE_P(Methods, PlannerPrintE2e, testing::Values("LZH", "ZIP", "ARC"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

// ANNA.B07, the sample planner under another name, kept in PLANNERS.LZH
// only; the package's archive method set to LZH.
void ArchiveAnnasPlanner(const TempPackageDir& package) {
  std::ofstream(package / "ORBIDEX.OPT", std::ios::binary) << "/A:PLANNERS/E:/F:/Z:LZH/V:1.9\r\n";
  fs::copy_file(package / "SAMPLE.B07", package / "ANNA.B07");
  ASSERT_EQ(AddToLzhArchive((package / "PLANNERS.LZH").string(),
                            {{"ANNA.B07", (package / "ANNA.B07").string()}}),
            0);
  fs::remove(package / "ANNA.B07");
}

// Print several planners, ANNA.B07 marked; Esc then starts the job.
void MarkAnnasPlanner(TerminalSession& term) {
  term.Send("5");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(5)), "item 5"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({RowContains(4, "mark filenames of planners to print"),
                                  RowContains(7, "ANNA    .B07")}),
                           "the archive's planner", kComputing));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ShowsAt(7, 1, "» ►"), "ANNA marked"));
}

std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A printer no ENTER can mend: one message that says what is wrong, one
// key, and the menu again, with nothing printed and nothing left behind.
struct LostPrinter {
  const char* name;
  std::function<void(const TempPackageDir&)> make;
  const char* message;
  bool needsNonRoot;  // root writes into a read-only directory all the same
};

class PlannerLostPrinterE2e : public PlannerE2e, public testing::WithParamInterface<LostPrinter> {};

TEST_P(PlannerLostPrinterE2e, EndsTheJobAfterOneMessageAndOneKey) {
  const LostPrinter& tc = GetParam();
  if (tc.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  if (RunTool({"which", "lha"}).status != 0) GTEST_SKIP() << "lha is not installed";
  ASSERT_NO_FATAL_FAILURE(ArchiveAnnasPlanner(package_));
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);
  ASSERT_NO_FATAL_FAILURE(MarkAnnasPlanner(term));
  // The listing has been read: from here on only the printer is in the way.
  tc.make(package_);
  const std::vector<std::string> before = NamesIn(package_.Path());
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(ShowsAt(1, 1, tc.message), "the one message")) << term.Dump();
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(5)), "the menu again", kComputing))
      << term.Dump();
  fs::permissions(package_.Path(), fs::perms::owner_all);
  EXPECT_EQ(NamesIn(package_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PlannerLostPrinterE2e,
    testing::Values(LostPrinter{"ReadOnlyPackageDirectory",
                                [](const TempPackageDir& package) {
                                  fs::permissions(package.Path(),
                                                  fs::perms::owner_read | fs::perms::owner_exec);
                                },
                                "Cannot print to LPT1.PRN: Permission denied.  Press ENTER.", true},
                    LostPrinter{
                        "NoSuchDevice",
                        [](const TempPackageDir& package) {
                          fs::create_symlink(package / "usb-lp0-unplugged", package / "LPT1");
                        },
                        "Cannot print to LPT1: No such file or directory.  Press ENTER.", false}),
    [](const testing::TestParamInfo<LostPrinter>& param) { return std::string(param.param.name); });

// A planner from the archive, taken out for its job, when a signal ends
// the shell in the middle of the job: the planner goes, the archive and
// everything else stay, and the terminal is given back.
class PlannerSignalE2e : public PlannerE2e, public testing::WithParamInterface<int> {};

TEST_P(PlannerSignalE2e, LeavesNoExtractedPlannerAndRestoresTheTerminal) {
  if (RunTool({"which", "lha"}).status != 0) GTEST_SKIP() << "lha is not installed";
  ASSERT_NO_FATAL_FAILURE(ArchiveAnnasPlanner(package_));
  const std::string planner = Read("SAMPLE.B07");
  // A printer nobody reads: every byte waits for the user, so the job is
  // still under way when the signal comes.
  ASSERT_EQ(mkfifo((package_ / "LPT1").c_str(), 0600), 0);
  const std::vector<std::string> before = NamesIn(package_.Path());

  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);
  ASSERT_NO_FATAL_FAILURE(MarkAnnasPlanner(term));
  term.Press(Key::Esc);
  // The softfont download meets the printer first; ESC cancels it.
  const ScreenCondition waiting = ShowsAt(1, 1, "Waiting to print.  Press ENTER to continue.");
  ASSERT_TRUE(term.WaitFor(waiting, "the printer message of the download"));
  term.Press(Key::Esc);
  const std::pair<ScreenCondition, std::string> steps[] = {
      {Asking("How many copies (press ENTER for 1 copy)? "), "the copies question"},
      {Asking("Press ENTER to print side A else enter B to print side B only."),
       "the side question"},
      {Asking("Restart at what sheet of side A (press ENTER for all, type 0 for none): "),
       "side A"},
  };
  for (const auto& [condition, what] : steps) {
    ASSERT_TRUE(term.WaitFor(condition, what, kComputing)) << term.Dump();
    term.Press(Key::Enter);
  }
  ASSERT_TRUE(term.WaitFor(AllOf({waiting, ScreenContains("Printing side A of ANNA.B07")}),
                           "the printer message of side A", kComputing))
      << term.Dump();
  ASSERT_TRUE(Exists("ANNA.B07")) << "the planner was not taken out of the archive";
  ASSERT_TRUE(term.AltScreen());

  term.Signal(GetParam());
  const ExitStatus status = term.WaitForExit();
  ASSERT_TRUE(status.ended);
  EXPECT_TRUE(status.exited) << "signal " << status.signal;
  EXPECT_EQ(status.code, 128 + GetParam());
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorState().visible);
  EXPECT_EQ(NamesIn(package_.Path()), before);
  EXPECT_EQ(MemberOf(package_ / "PLANNERS.LZH", "LZH", "ANNA.B07"), planner);
}

INSTANTIATE_TEST_SUITE_P(Signals, PlannerSignalE2e, testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGTERM  ? "Term"
                                              : param.param == SIGHUP ? "Hup"
                                                                      : "Int");
                         });

// The sample person moved to another place of use for the whole of 2027, on
// a zone of the tests' own data (TZDIR): the planner's pages name each
// change of the clocks by what the clocks do.
struct ClockPlace {
  const char* base;
  const char* place;
  const char* latitude;
  const char* longitude;
  const char* offset;  // on 1 January
  const char* zone;
  // A day's row of the year's holidays page and the line under it.
  const char* forward;
  const char* forwardLine;
  const char* back;
  const char* backLine;
};

class PlannerClockE2e : public PlannerE2e, public testing::WithParamInterface<ClockPlace> {
 protected:
  // The sample natal file with the place of use and the period changed.
  void WriteMovedPerson(const ClockPlace& p) {
    const std::map<std::string, std::string> changed = {
        {"Base name:", p.base},        {"Place of use:", p.place},
        {"Use latitude:", p.latitude}, {"Use longitude:", p.longitude},
        {"Use UTC offset:", p.offset}, {"Planner month:", "00 (whole year)"},
        {"Planner year:", "2027"},     {"Use time zone:", p.zone}};
    std::istringstream in(Read("SAMPLE.NAT"));
    std::string out, line;
    while (std::getline(in, line)) {
      for (const auto& [label, value] : changed)
        if (line.rfind(label, 0) == 0) line = line.substr(0, 18) + value + "\r";
      out += line + "\n";
    }
    std::ofstream(package_ / (std::string(p.base) + ".NAT"), std::ios::binary) << out;
  }
};

TEST_P(PlannerClockE2e, ClockChangesAreNamedByWhatTheClocksDo) {
  const ClockPlace& p = GetParam();
  WriteMovedPerson(p);
  ASSERT_TRUE(StartAtMainMenu(session_, package_,
                              {"TZDIR=" + (fs::path(ORBIDEX_TEST_ZONES) / "slim").string()}));
  TerminalSession& term = *session_;
  ASSERT_TRUE(OpenSubmenu(term, '1', kPrepareTitle));
  term.Press(Key::Enter);
  ASSERT_TRUE(WaitForPicker(term));
  term.Send(p.base);
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(RowContains(2, std::string("Editing file: ") + p.base + ".NAT"),
                           "the person's form"));
  term.Press(Key::Esc);
  ASSERT_TRUE(term.WaitFor(MenuShows(kPrepareTitle, ItemRow(2)), "the menu at step 2"));
  ComputeAndBuild(term, p.base);
  if (HasFatalFailure()) return;

  const std::string planner =
      MemberOf(package_ / "PLANNERS.LZH", "LZH", std::string(p.base) + ".B00");
  ASSERT_FALSE(planner.empty());
  for (const char* text : {p.forward, p.forwardLine, p.back, p.backLine})
    EXPECT_NE(planner.find(text), std::string::npos) << text;
  // Each change named once the other way round would be a fault.
  const std::string forward(p.forward), back(p.back);
  const std::string after = forward.substr(forward.find(", now"));
  EXPECT_EQ(planner.find("Summer time ends" + after), std::string::npos);
  EXPECT_EQ(planner.find("Summer time begins" + back.substr(back.find(", now"))),
            std::string::npos);
  EXPECT_EQ(planner.find("aylight saving"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PlannerClockE2e,
    testing::Values(
        ClockPlace{"DUBLIN", "Dublin, Ireland", "53.343990 (53N20'38\")",
                   "-6.267190 (6W16'02\")", "+00:00", "Europe/Dublin",
                   "Sun 28 Mar  Summer time begins, now IST", "Clocks go forward 1 hour at 01:00",
                   "Sun 31 Oct  Summer time ends, now GMT", "Clocks go back 1 hour at 02:00"},
        ClockPlace{"CASA", "Casablanca, Morocco", "33.588310 (33N35'18\")",
                   "-7.611380 (7W36'41\")", "+01:00", "Africa/Casablanca",
                   "Sun 14 Mar  Summer time begins, now UTC+01:00",
                   "Clocks go forward 1 hour at 02:00",
                   "Sun  7 Feb  Summer time ends, now UTC+00:00", "Clocks go back 1 hour at 03:00"},
        ClockPlace{"LONDON", "London, United Kingdom", "51.508530 (51N30'31\")",
                   "-0.125740 (0W07'33\")", "+00:00", "Europe/London",
                   "Sun 28 Mar  Summer time begins, now BST", "Clocks go forward 1 hour at 01:00",
                   "Sun 31 Oct  Summer time ends, now GMT", "Clocks go back 1 hour at 02:00"},
        ClockPlace{"NEWYORK", "New York, United States", "40.714270 (40N42'51\")",
                   "-74.005970 (74W00'21\")", "-05:00", "America/New_York",
                   "Sun 14 Mar  Summer time begins, now EDT", "Clocks go forward 1 hour at 02:00",
                   "Sun  7 Nov  Summer time ends, now EST", "Clocks go back 1 hour at 02:00"},
        ClockPlace{"MELB", "Melbourne, Australia", "-37.814000 (37S48'50\")",
                   "144.963320 (144E57'48\")", "+11:00", "Australia/Melbourne",
                   "Sun  3 Oct  Summer time begins, now AEDT", "Clocks go forward 1 hour at 02:00",
                   "Sun  4 Apr  Summer time ends, now AEST", "Clocks go back 1 hour at 03:00"}),
    [](const testing::TestParamInfo<ClockPlace>& place) { return std::string(place.param.base); });

TEST_F(PlannerE2e, TheSamplePlannerPrintsAsABookletFromTheMainMenu) {
  const std::string sample = Read("SAMPLE.B07");
  ASSERT_EQ(sample.size(), 307840u);
  ASSERT_TRUE(StartAtMainMenu(session_, package_));
  TerminalSession& term = *session_;
  term.Send("2");
  ASSERT_TRUE(term.WaitFor(MarkerAt(11), "item 2"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(ScreenContains("Ready to print a sample Orbidex Planner."),
                           "the printer prompt"));
  term.Press(Key::Enter);
  ASSERT_TRUE(PrintOneCopy(term, "SAMPLE.B07", "for booklet size flip the paper length-wise"));
  ASSERT_TRUE(term.WaitFor(MenuShows(kMainMenuTitle, 11), "the main menu again", kComputing));

  EXPECT_TRUE(Exists("SAMPLE.B07"));  // it was in the directory: kept
  const std::string expected = test::ExpectedDownload(Read(test::kBookletBytes.fontFile)) +
                               test::kBookletBytes.setUp + PrintedCopy(sample, test::kBookletBytes);
  const std::string printed = Read("LPT1.PRN");
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected) << "LPT1.PRN differs from the sample planner's stream";
}

// A PLANNERS.ZOO a zoo made: its planners packed with LZW (method 1) and
// with method 2, the header's generations on. No zoo is installed: our own
// reader expands them; a damaged one stops its job before the printer gets
// a byte, and the next job still prints.
TEST_F(PlannerE2e, LzwPlannersOfAZooArchiveAreListedAnnotatedAndPrinted) {
  if (RunTool({"which", "zoo"}).status == 0) GTEST_SKIP() << "a zoo is installed";
  std::ofstream(package_ / "ORBIDEX.OPT", std::ios::binary) << "/A:PLANNERS/E:/F:/Z:ZOO/V:1.9\r\n";
  const std::string sample = Read("SAMPLE.B07");
  std::string damaged = test::ZooLzwEncode(sample);
  damaged[damaged.size() / 2] ^= 0x24;
  std::string archive = test::FixtureArchive(
      {{.method = 1,
        .shortName = "ANNA.B07",
        .data = test::ZooLzwEncode(sample),
        .original = sample},
       {.method = 2,
        .shortName = "JONES.B07",
        .data = LzhCompress(sample, kLh5, LzhEnd::kEmptyBlock),
        .original = sample},
       {.method = 1, .shortName = "BAD.B07", .data = damaged, .original = sample}});
  archive[41] = static_cast<char>(0x83);
  std::ofstream(package_ / "PLANNERS.ZOO", std::ios::binary) << archive;
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);

  term.Send("5");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(5)), "item 5"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({RowContains(4, "mark filenames of planners to print"),
                                  ShowsAt(7, 1, "»   ANNA    .B07  Anna Lindqvist"),
                                  RowContains(8, "BAD     .B07  not a planner file"),
                                  ShowsAt(9, 1, "    JONES   .B07  Gareth Jones")}),
                           "the annotated planners", kComputing))
      << term.Dump();
  term.Press(Key::Enter);
  for (int more = 0; more < 2; ++more) {
    term.Press(Key::Down);
    term.Press(Key::Enter);
  }
  ASSERT_TRUE(term.WaitFor(AllOf({ShowsAt(7, 1, "  ►"), ShowsAt(8, 3, "►"), ShowsAt(9, 3, "►")}),
                           "all three marked"));
  term.Press(Key::Esc);
  ASSERT_TRUE(PrintOneCopy(term, "ANNA.B07", "for booklet size flip the paper length-wise"));
  const std::string copy = PrintedCopy(sample, test::kBookletBytes);
  const std::string expected = test::ExpectedDownload(Read(test::kBookletBytes.fontFile)) +
                               test::kBookletBytes.setUp + copy;
  ASSERT_TRUE(term.WaitFor(
      RowContains(9, "I tried to unpack BAD.B07 (damaged in the archive) but it didn't work!"),
      "the trouble box", kComputing))
      << term.Dump();
  // Nothing of the damaged planner's job reached the printer.
  EXPECT_TRUE(Read("LPT1.PRN") == expected) << "LPT1.PRN differs from ANNA's stream alone";
  term.Press(Key::Enter);
  ASSERT_TRUE(PrintOneCopy(term, "JONES.B07", "for booklet size flip the paper length-wise"))
      << term.Dump();
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(5)), "the menu again", kComputing));
  // The method-2 planner's job follows whole, the font already there.
  EXPECT_TRUE(Read("LPT1.PRN") == expected + test::kBookletBytes.setUp + copy)
      << "LPT1.PRN lacks JONES's stream after ANNA's";
  EXPECT_FALSE(Exists("ANNA.B07"));
  EXPECT_FALSE(Exists("JONES.B07"));
  EXPECT_FALSE(Exists("BAD.B07"));

  // Adding a planner keeps what a zoo reads in the header, and the packed
  // members as they were.
  fs::copy_file(package_ / "SAMPLE.B07", package_ / "JONES.W03");
  ASSERT_EQ(AddToZooArchive((package_ / "PLANNERS.ZOO").string(),
                            {{"JONES.W03", (package_ / "JONES.W03").string()}}),
            0);
  const std::string added = Read("PLANNERS.ZOO");
  EXPECT_EQ(added[32], 2);
  EXPECT_EQ(added[33], 0);
  EXPECT_EQ(static_cast<unsigned char>(added[41]), 0x83u);
  const ZooDirectory dir = ReadZooDirectory(added);
  ASSERT_EQ(dir.members.size(), 4u);
  EXPECT_EQ(dir.members[3].method, 2);
  for (const auto& [at, name] : {std::pair{0, "ANNA.B07"}, std::pair{1, "JONES.B07"}}) {
    ASSERT_EQ(ExtractZooMember((package_ / "PLANNERS.ZOO").string(), dir.members[at],
                               (package_ / name).string()),
              0);
    EXPECT_TRUE(Read(name) == sample) << name;
  }
}

// A PLANNERS.ZIP another zip made: a member whose name holds a blank is not
// listed (the listing rules would take PLAN.B07 from its line), and the
// trouble box or the picker says so; a planner in a directory is listed and
// printed whole.
TEST_F(PlannerE2e, ZipMembersWithoutADosNameAreLeftOutWithAWordAndTheOthersPrint) {
  if (RunTool({"which", "zip"}).status != 0 || RunTool({"which", "unzip"}).status != 0)
    GTEST_SKIP() << "zip is not installed";
  std::ofstream(package_ / "ORBIDEX.OPT", std::ios::binary) << "/A:PLANNERS/E:/F:/Z:ZIP/V:1.9\r\n";
  const fs::path staging = package_ / "made";
  fs::create_directories(staging / "plans");
  fs::copy_file(package_ / "SAMPLE.B07", staging / "MY PLAN.B07");
  fs::copy_file(package_ / "SAMPLE.B07", staging / "plans" / "ANNA.B07");
  const std::string archive = (package_ / "PLANNERS.ZIP").string();
  ASSERT_EQ(RunTool({"zip", "-q", archive, "MY PLAN.B07"}, staging).status, 0);
  TerminalSession& term = LaunchToSubmenu('4', kOtherTitle);

  term.Send("5");
  ASSERT_TRUE(term.WaitFor(MarkerAt(ItemRow(5)), "item 5"));
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(RowContains(9,
                                       "I tried to find planners to print (names DOS cannot "
                                       "hold are left out)"),
                           "the trouble box saying why", kComputing))
      << term.Dump();
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(5)), "the menu again", kComputing));

  ASSERT_EQ(RunTool({"zip", "-q", archive, "plans/ANNA.B07"}, staging).status, 0);
  term.Press(Key::Enter);
  ASSERT_TRUE(term.WaitFor(AllOf({RowContains(2, "members whose names DOS cannot hold are left out"),
                                  RowContains(4, "mark filenames of planners to print"),
                                  ShowsAt(7, 1, "»   ANNA    .B07  Anna Lindqvist")}),
                           "ANNA listed alone", kComputing))
      << term.Dump();
  EXPECT_EQ(term.Text(8, 1, 80), std::string(80, ' '));
  term.Press(Key::Enter);
  term.Press(Key::Esc);
  ASSERT_TRUE(PrintOneCopy(term, "ANNA.B07", "for booklet size flip the paper length-wise"));
  ASSERT_TRUE(term.WaitFor(MenuShows(kOtherTitle, ItemRow(5)), "the menu again", kComputing));
  const std::string sample = Read("SAMPLE.B07");
  EXPECT_TRUE(Read("LPT1.PRN") == test::ExpectedDownload(Read(test::kBookletBytes.fontFile)) +
                                      test::kBookletBytes.setUp +
                                      PrintedCopy(sample, test::kBookletBytes))
      << "LPT1.PRN differs from ANNA's stream";
  EXPECT_FALSE(Exists("ANNA.B07"));
}

}  // namespace
}  // namespace orbidex::e2e
