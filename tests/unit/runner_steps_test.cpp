// The preparation steps and the two ways of starting a sibling program,
// against the recording process backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "runner/preparation_steps.h"
#include "runner/sibling_programs.h"
#include "support/headless.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using test::HandedOver;
using test::StartedProgram;
using Keys = std::vector<std::string>;

// Most tests use the fixture's own shell. Tests that loop over cases usually build a fresh
// HeadlessShell for each one, because files, scripted keys and recorded starts would otherwise
// carry over from case to case.
class Runner : public testing::Test {
 protected:
  Runner() : shell(*h.shell) { ApplyColourScheme(shell); }

  // A program file the existence check can open; its content is never run.
  std::string Program(const std::string& hostName) {
    h.dir.Write(hostName, "#!/bin/sh\n");
    return Host(hostName);
  }
  std::string Host(const std::string& hostName) const { return (h.dir.path() / hostName).string(); }
  void Type(const Keys& keys) {
    for (const std::string& key : keys) h.script().Type(key);
  }
  // ENTER once the trouble box for this program is up.
  void DismissTroubleFor(const std::string& programPath) {
    // The name is followed directly by " but", so a message that showed the program with an
    // extension would not match and the ENTER would never be typed.
    h.script().WhenRowShows(9, "I tried to run program " + programPath + " but").Type(KeyEnter);
  }
  // Keys for the confirmation box, typed once it has thrown its type-ahead away.
  void Confirm(const std::string& key) {
    test::ScriptedKeys& script = h.script();
    // A key typed up front would be lost when the box discards waiting input, so this one is held
    // back until the first discard has been counted.
    script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(key);
  }
  const std::vector<StartedProgram>& Started() const { return h.processes.started; }

  // h must stay declared before shell, since members are initialised in that order and shell is
  // bound to an object h owns.
  test::HeadlessShell h;
  Shell& shell;
};

// The same name has to reach PLANNERS, the program's tail and currentNatalName. A listed file
// keeps its padding to eight characters ("SMITH   "), a typed name is not padded, and a new person
// is a single blank.
TEST_F(Runner, PersonalDetailsWritesThePickedNameAndPassesItUnchanged) {
  struct Case {
    const char* what;
    Keys keys;
    std::string planners;
    std::string tail;
  };
  const Case cases[] = {
      {"a listed file", {KeyEnter}, "SMITH   \r\n", "\xF7SMITH   "},
      {"a new person with +", {"+"}, " \r\n", "\xF7 "},
      {"a new person with INS", {KeyIns}, " \r\n", "\xF7 "},
      {"a typed name", {"j", "o", "n", "e", "s", KeyEnter}, "Jones\r\n", "\xF7Jones"},
      {"a typed name with blanks and shell characters",
       {"a", " ", ";", "|", ">", KeyEnter},
       "A ;|>\r\n",
       "\xF7"
       "A ;|>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::HeadlessShell hs;
    Shell& sh = *hs.shell;
    ApplyColourScheme(sh);
    hs.dir.Write("SMITH.NAT", "John Smith\r\n");
    hs.dir.Write("rezazeva", "");
    // Two old lines are there beforehand, so the comparison also shows that the file is replaced
    // rather than added to.
    hs.dir.Write("PLANNERS", "OLD     \r\nOTHER   \r\n");
    std::string bannerRow;
    int suspendedAtStart = 0;
    // The callback runs while the program counts as started. Only then can the banner be seen on
    // screen and the display be caught suspended, one suspend ahead of the resumes; after the step
    // both counts are equal again.
    hs.processes.onStart = [&](const StartedProgram&) {
      bannerRow = hs.screen().Text(1, 21, 38);
      suspendedAtStart = hs.display.suspends - hs.display.resumes;
    };
    for (const std::string& key : c.keys) hs.script().Type(key);

    SpecifyPersonalDetails(sh);

    EXPECT_EQ(hs.dir.Read("PLANNERS"), c.planners);
    const std::vector<StartedProgram> expected = {
        {(hs.dir.path() / "rezazeva").string(), c.tail, false}};
    EXPECT_EQ(hs.processes.started, expected);
    // Dropping the last two characters takes off the line end: "SMITH   \r\n" leaves "SMITH   ".
    EXPECT_EQ(sh.currentNatalName, c.planners.substr(0, c.planners.size() - 2));
    EXPECT_EQ(bannerRow, WorkingBanner);
    EXPECT_EQ(suspendedAtStart, 1);
    EXPECT_EQ(hs.display.resumes, 1);
    EXPECT_EQ(sh.state.MenuOnScreen, -1);
  }
}

TEST_F(Runner, EscInThePickerWritesNothingAndRunsNothing) {
  h.dir.Write("SMITH.NAT", "John Smith\r\n");
  Program("rezazeva");
  // Both values are set to something else first, so that the empty name and the -1 checked below
  // must come from the step itself.
  shell.currentNatalName = "EARLIER ";
  shell.state.MenuOnScreen = 1;
  Type({KeyEsc});

  SpecifyPersonalDetails(shell);

  EXPECT_FALSE(h.dir.Exists("PLANNERS"));
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(shell.currentNatalName, "");
  EXPECT_EQ(shell.state.MenuOnScreen, -1);
}

TEST_F(Runner, AFailedPlannersWriteGoesToTheHandlerAndTheProgramStillRuns) {
  Program("rezazeva");
  // A directory in the way of PLANNERS makes the rename fail.
  std::filesystem::create_directories(h.dir.path() / "PLANNERS" / "inside");
  // The program check clears LastErrorCode again, so the failure is watched
  // where it is handed in.
  std::vector<int> failures;
  // With this handler chosen, failures reach printerTrouble, which here only collects the error
  // numbers and lets the step go on.
  shell.handler = FailureHandler::kPrinter;
  shell.printerTrouble = [&failures](Shell&, int error) { failures.push_back(error); };
  Type({"+"});

  SpecifyPersonalDetails(shell);

  EXPECT_EQ(failures.size(), 1u);
  // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
  ASSERT_EQ(Started().size(), 1u);
  EXPECT_EQ(Started()[0].tail, "\xF7 ");
  EXPECT_TRUE(std::filesystem::is_directory(h.dir.path() / "PLANNERS"));
}

// This step names no person: the tail is the mark with nothing after it, and both lines of
// PLANNERS must come through untouched.
TEST_F(Runner, PlanetStepPassesTheMarkAloneAndLeavesPlannersAlone) {
  const std::string program = Program("dovoziri");
  h.dir.Write("PLANNERS", "SMITH   \r\nJONES   \r\n");

  ComputePlanetLocations(shell);

  const std::vector<StartedProgram> expected = {{program, "\xF7", false}};
  EXPECT_EQ(Started(), expected);
  EXPECT_EQ(h.dir.Read("PLANNERS"), "SMITH   \r\nJONES   \r\n");
  EXPECT_EQ(h.screen().Text(1, 21, 38), WorkingBanner);
  EXPECT_EQ(shell.state.MenuOnScreen, -1);
}

// A hand-over replaces the shell's process, which the recording backend imitates by throwing
// HandedOver. Reaching FAIL means the call returned. The tail 1.4 is the one ResumeTail builds for
// kPrepareMenu and item 4, and the final true marks a hand-over rather than a run that comes back.
TEST_F(Runner, BuildingThePlannerHandsOverWithTheResumeTail) {
  const std::string program = Program("zereruze");
  try {
    BuildPlannerFile(shell);
    FAIL() << "the shell's run went on";
  } catch (const HandedOver& over) {
    EXPECT_EQ(over.program, (StartedProgram{program,
                                            "\xF7"
                                            "1.4",
                                            true}));
  }
  EXPECT_EQ(h.display.suspends, 0);  // the hand-over is the backend's business
}

TEST_F(Runner, TheProgramFileIsFoundWithOrWithoutExeInAnyCase) {
  struct Case {
    std::string directory;  // programDirectory
    std::vector<std::string> hostFiles;
    std::string started;  // host name of the program run; empty: none
  };
  // The name with .exe wins when both files exist, .com is not accepted, and a file in a
  // subdirectory is found only when programDirectory names it. Directory and file names match in
  // any case, and either slash will do.
  const Case cases[] = {
      {"", {"DOVOZIRI.EXE"}, "DOVOZIRI.EXE"},
      {"", {"dovoziri.exe"}, "dovoziri.exe"},
      {"", {"dovoziri"}, "dovoziri"},
      {"", {"DoVoZiRi"}, "DoVoZiRi"},
      {"", {"dovoziri", "dovoziri.exe"}, "dovoziri.exe"},
      {"", {"dovoziri.com"}, ""},
      {"", {"sibs/dovoziri"}, ""},
      {"SIBS\\", {"sibs/dovoziri"}, "sibs/dovoziri"},
      {"sibs/", {"Sibs/DOVOZIRI.exe"}, "Sibs/DOVOZIRI.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory + " " + c.hostFiles[0]);
    test::HeadlessShell hs;
    ApplyColourScheme(*hs.shell);
    hs.shell->options.programDirectory = c.directory;
    for (const std::string& file : c.hostFiles) hs.dir.Write(file, "");
    // The answer is scripted before the call because the box waits for its key inside
    // RunSiblingProgram.
    if (c.started.empty())
      hs.script().WhenRowShows(9, "run program " + c.directory + "DOVOZIRI but").Type(KeyEnter);

    RunSiblingProgram(*hs.shell, c.directory + "DOVOZIRI", "\xF7");

    if (c.started.empty()) {
      EXPECT_TRUE(hs.processes.started.empty());
      // The ENTER is released only by the box's text, so a finished script proves that the box
      // came up.
      EXPECT_TRUE(hs.script().Finished());
    } else {
      ASSERT_EQ(hs.processes.started.size(), 1u);
      EXPECT_EQ(hs.processes.started[0].program, (hs.dir.path() / c.started).string());
    }
  }
}

// Installed, the shell runs its siblings from the program directory it was
// started from while the person's files stay in the current directory; a
// program directory the options name is still read from the current one.
TEST_F(Runner, ABareProgramNameIsFoundBesideTheShellsOwnProgram) {
  struct Case {
    std::string directory;               // programDirectory
    std::vector<std::string> installed;  // files beside the shell's program
    std::vector<std::string> current;    // files in the current directory
    std::string started;                 // the program run, relative to "installed/" or "current/"
  };
  const Case cases[] = {
      {"", {"dovoziri"}, {}, "installed/dovoziri"},
      {"", {"dovoziri"}, {"dovoziri"}, "installed/dovoziri"},
      {"", {}, {"dovoziri"}, ""},
      {"SIBS\\", {"sibs/dovoziri"}, {"sibs/dovoziri"}, "current/sibs/dovoziri"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory + " " + c.started);
    test::HeadlessShell hs;
    test::TempDir installed;
    for (const std::string& file : c.installed) {
      std::filesystem::create_directories((installed.path() / file).parent_path());
      installed.Write(file, "");
    }
    for (const std::string& file : c.current) {
      std::filesystem::create_directories((hs.dir.path() / file).parent_path());
      hs.dir.Write(file, "");
    }
    // The platform is handed only a pointer to this object, so it is declared first and outlives
    // both the platform and the shell built on it.
    const DosFiles programFiles(installed.str());
    // This second platform borrows the recording backends of hs, which is why the started programs
    // are still read from hs.processes below.
    Platform platform(hs.display, hs.script(), hs.speaker, hs.clock, hs.random, hs.files,
                      hs.processes, hs.commands, hs.printer, &programFiles);
    // The script has to watch the new console; the one it watched before belongs to the other
    // shell and would never show the trouble box.
    hs.script().Watch(platform.console);
    Shell sh(platform);
    ApplyColourScheme(sh);
    sh.options.programDirectory = c.directory;
    if (c.started.empty()) hs.script().WhenRowShows(9, "run program DOVOZIRI but").Type(KeyEnter);

    RunSiblingProgram(sh, c.directory + "DOVOZIRI", "\xF7");

    if (c.started.empty()) {
      EXPECT_TRUE(hs.processes.started.empty());
    } else {
      const bool besideShell = c.started.starts_with("installed/");
      // The part before the slash chooses the root and the rest is the path under it:
      // "current/sibs/dovoziri" becomes sibs/dovoziri in the current directory.
      const auto root = besideShell ? installed.path() : hs.dir.path();
      ASSERT_EQ(hs.processes.started.size(), 1u);
      EXPECT_EQ(hs.processes.started[0].program,
                (root / c.started.substr(c.started.find('/') + 1)).string());
    }
  }
}

// Directories stand under both names the search would accept, with and without the extension, so
// neither may pass as a program merely by existing.
TEST_F(Runner, ADirectoryIsNoProgram) {
  std::filesystem::create_directory(h.dir.path() / "dovoziri");
  std::filesystem::create_directory(h.dir.path() / "DOVOZIRI.EXE");
  DismissTroubleFor("DOVOZIRI");
  ComputePlanetLocations(shell);
  EXPECT_TRUE(Started().empty());
  EXPECT_NE(shell.state.LastErrorCode, 0);
}

// The box shows the name as the shell asked for it, directory included, and not the file names
// that were tried.
TEST_F(Runner, AMissingProgramIsNamedWithoutItsExtension) {
  struct Case {
    const char* what;
    void (*step)(Shell&);
    std::string directory;
    std::string named;
  };
  const Case cases[] = {
      {"planner, program directory", BuildPlannerFile, "C:\\ORBIDEX\\", "C:\\ORBIDEX\\ZERERUZE"},
      {"planner, current directory", BuildPlannerFile, "", "ZERERUZE"},
      {"planets", ComputePlanetLocations, "C:\\ORBIDEX\\", "C:\\ORBIDEX\\DOVOZIRI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::HeadlessShell hs;
    Shell& sh = *hs.shell;
    ApplyColourScheme(sh);
    sh.options.programDirectory = c.directory;
    sh.state.MenuOnScreen = 1;
    hs.script()
        .WhenRowShows(9, "I tried to run program " + c.named + " but it didn't work! ")
        .Type(KeyEnter);

    c.step(sh);  // a hand-over would throw

    EXPECT_TRUE(hs.script().Finished());
    EXPECT_TRUE(hs.processes.started.empty());
    EXPECT_NE(sh.state.LastErrorCode, 0);
    EXPECT_EQ(sh.state.MenuOnScreen, -1);
  }
}

// Writing PLANNERS does not depend on the program being found: the blank name picked with + is
// stored although nothing can be started.
TEST_F(Runner, MissingNatalDetailsProgramAfterPickingStillWritesPlanners) {
  Type({"+"});
  DismissTroubleFor("REZAZEVA");
  SpecifyPersonalDetails(shell);
  EXPECT_EQ(h.dir.Read("PLANNERS"), " \r\n");
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(h.script().Finished());
}

TEST_F(Runner, AHandOverTailLongerThan125CharactersIsNotPassed) {
  const std::string program = Program("zereruze");
  struct Case {
    std::size_t length;
    bool passed;
  };
  // The length includes the mark, so 125 is the mark and 124 letters. At 126 the tail is dropped
  // altogether and not cut to fit.
  const Case cases[] = {{0, false}, {1, true}, {4, true}, {125, true}, {126, false}, {300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string tail = c.length == 0 ? "" : "\xF7" + std::string(c.length - 1, 'x');
    try {
      HandOverToSibling(shell, "ZERERUZE", tail);
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
      ADD_FAILURE() << "no hand-over";
    } catch (const HandedOver& over) {
      EXPECT_EQ(over.program.tail, c.passed ? tail : "");
    }
  }
}

TEST_F(Runner, AFailedExecIsReportedAndTheShellGoesOn) {
  Program("zereruze");
  // With an error set, the backend records the attempt and returns instead of throwing. The same
  // number must then be found in LastErrorCode after the trouble box has been dismissed.
  h.processes.handOverError = 70;
  DismissTroubleFor("ZERERUZE");

  BuildPlannerFile(shell);

  ASSERT_EQ(Started().size(), 1u);
  EXPECT_TRUE(Started()[0].handOver);
  EXPECT_TRUE(h.script().Finished());
  EXPECT_EQ(shell.state.LastErrorCode, 70);
  EXPECT_EQ(shell.state.MenuOnScreen, -1);
}

TEST_F(Runner, KeysTypedWhileASiblingRanAreThrownAway) {
  Program("dovoziri");
  // Typing from the start callback puts the keys in the queue while the program is running, after
  // any discard made before it. They can only vanish through a discard on the way back.
  h.processes.onStart = [this](const StartedProgram&) {
    h.script().TypeText("abc").Type(KeyEnter);
  };

  ComputePlanetLocations(shell);

  ASSERT_EQ(Started().size(), 1u);
  EXPECT_GE(h.script().Discards(), 1);
  EXPECT_EQ(shell.keys().ReadKey(), "");
  EXPECT_EQ(h.display.resumes, 1);
}

TEST_F(Runner, UnattendedProcessingAsksFirst) {
  // Both programs exist, so an empty list of starts is due to ESC and not to a missing file.
  Program("dovoziri");
  Program("zereruze");
  Confirm(KeyEsc);

  UnattendedProcessing(shell);

  EXPECT_TRUE(Started().empty());
  const Console& c = h.screen();
  EXPECT_EQ(c.Text(3, 20, 39), "Ready to perform unattended processing.");
  EXPECT_EQ(h.ColoursAt(3, 20), "15/1");
  EXPECT_EQ(h.ColoursAt(1, 1), "15/1");  // cleared in the title colours
  EXPECT_EQ(c.Text(11, 17, 44), " Press  ENTER  to proceed or  ESC  to exit. ");
  EXPECT_EQ(h.ColoursAt(11, 17), "14/4");
  EXPECT_EQ(shell.state.MenuOnScreen, -1);
}

// A missing planet program costs one more ENTER for its trouble box but does not stop the
// planner's hand-over. That tail is 4.4 here, not the 1.4 of the single step, so the shell resumes
// in the menu this was chosen from.
TEST_F(Runner, UnattendedProcessingRunsThePlanetsThenHandsOver) {
  struct Case {
    const char* what;
    bool planetProgram;
  };
  for (const Case c : {Case{"both programs", true}, Case{"planet program missing", false}}) {
    SCOPED_TRACE(c.what);
    test::HeadlessShell hs;
    ApplyColourScheme(*hs.shell);
    const std::string zereruze = (hs.dir.path() / "zereruze").string();
    const std::string dovoziri = (hs.dir.path() / "dovoziri").string();
    hs.dir.Write("zereruze", "");
    if (c.planetProgram) hs.dir.Write("dovoziri", "");
    test::ScriptedKeys& script = hs.script();
    script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEnter);
    if (!c.planetProgram) script.WhenRowShows(9, "run program DOVOZIRI but").Type(KeyEnter);

    std::vector<StartedProgram> expected;
    if (c.planetProgram) expected.push_back({dovoziri, "\xF7", false});
    expected.push_back({zereruze,
                        "\xF7"
                        "4.4",
                        true});
    // The exception is expected and its content ignored, since the recorded list already holds the
    // hand-over as its last entry.
    try {
      UnattendedProcessing(*hs.shell);
      ADD_FAILURE() << "no hand-over";
    } catch (const HandedOver&) {
    }
    EXPECT_EQ(hs.processes.started, expected);
    EXPECT_TRUE(script.Finished());
  }
}

// Three answers are needed in turn: the confirmation, then a box for each program. With no program
// to hand over to, nothing is thrown and the call returns normally.
TEST_F(Runner, UnattendedProcessingWithNeitherProgramReportsBothAndReturns) {
  Confirm(KeyEnter);
  DismissTroubleFor("DOVOZIRI");
  DismissTroubleFor("ZERERUZE");
  UnattendedProcessing(shell);
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(h.script().Finished());
}

}  // namespace
}  // namespace orbidex
