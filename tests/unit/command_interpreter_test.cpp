#include "platform/host_tools/linux_command_interpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fake_programs.h"
#include "headless.h"
#include "recording_command_interpreter.h"

namespace orbidex {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::WriteFakeProgram;

// An empty output name leaves the redirection out of the text.
TEST(CommandText, ReadsAsTheDosCommandLine) {
  EXPECT_EQ(CommandText({"PKZIP", {"-v", "PLANNERS", "*.*"}, "PLANNERS.DIR"}),
            "PKZIP -v PLANNERS *.* > PLANNERS.DIR");
  EXPECT_EQ(CommandText({"COPY", {"HOLIDAYS.DAT", "HOLIDAYS.BAK"}, ""}),
            "COPY HOLIDAYS.DAT HOLIDAYS.BAK");
}

TEST(RecordingCommandInterpreter, RecordsAndLetsTheTestPlayTheProgram) {
  test::RecordingCommandInterpreter recorder;
  recorder.onRun = [](const Command& c) { return c.program == "ZOO" ? 127 : 0; };
  // Called through the base class, as the code under test would call it.
  CommandInterpreter& interpreter = recorder;
  EXPECT_EQ(interpreter.Run({"ZOO", {"-l", "PLANNERS", "*.*"}, "PLANNERS.DIR"}), 127);
  EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"ZOO -l PLANNERS *.* > PLANNERS.DIR"});
}

// The interpreter is built by the first call to Shell(), so a test changes settings before its
// first Run or resets the interpreter afterwards. The members' order matters: bin and files are
// initialised from dir, and interpreter comes last so that it is destroyed before the console
// lines its callback writes to.
class Interpreter : public ::testing::Test {
 protected:
  Interpreter() {
    const char* path = std::getenv("PATH");
    // The fakes' directory comes first, so a fake wins over a host program of the same name, while
    // the host's tools can still be found.
    settings.searchPath = bin.string() + ":" + (path ? path : "");
    settings.timeLimit = 20s;
    std::filesystem::create_directory(bin);
  }
  LinuxCommandInterpreter& Shell() {
    if (!interpreter)
      interpreter = std::make_unique<LinuxCommandInterpreter>(
          files, [this](std::string_view l) { console.emplace_back(l); }, settings);
    return *interpreter;
  }
  int Run(const Command& c) { return Shell().Run(c); }
  std::string Console() const {
    std::string text;
    for (const auto& l : console) text += l + "\n";
    return text;
  }

  TempDir dir;
  std::filesystem::path bin = dir.path() / ".bin";
  DosFiles files{dir.str()};
  CommandSettings settings;
  std::vector<std::string> console;
  std::unique_ptr<LinuxCommandInterpreter> interpreter;
};

TEST_F(Interpreter, CopyIsBuiltIn) {
  dir.Write("holidays.dat", "0101,New Year\r\n999999,null\r\n");
  EXPECT_EQ(Run({"copy", {"HOLIDAYS.DAT", "HOLIDAYS.BAK"}, ""}), 0);
  EXPECT_EQ(dir.Read("HOLIDAYS.BAK"), "0101,New Year\r\n999999,null\r\n");
  EXPECT_EQ(console, std::vector<std::string>{"        1 file(s) copied"});

  // A missing source gives status 1 and leaves the existing target as it was.
  console.clear();
  EXPECT_EQ(Run({"COPY", {"MISSING.DAT", "HOLIDAYS.BAK"}, ""}), 1);
  EXPECT_EQ(console,
            (std::vector<std::string>{"File not found - MISSING.DAT", "        0 file(s) copied"}));
  EXPECT_EQ(dir.Read("HOLIDAYS.BAK"), "0101,New Year\r\n999999,null\r\n");

  // DOS names ignore case, so both arguments name the same file and the copy is refused.
  console.clear();
  EXPECT_EQ(Run({"COPY", {"HOLIDAYS.DAT", "holidays.dat"}, ""}), 1);
  EXPECT_EQ(console.front(), "File cannot be copied onto itself");

  // With a redirection, the message of the built-in command goes to the file, ended by CR LF, and
  // the console stays empty.
  console.clear();
  EXPECT_EQ(Run({"COPY", {"HOLIDAYS.DAT", "H2.DAT"}, "COPY.LOG"}), 0);
  EXPECT_TRUE(console.empty());
  EXPECT_EQ(dir.Read("COPY.LOG"), "        1 file(s) copied\r\n");
}

TEST(ConsoleOutput, LinesGoToTheScrollingArea) {
  TempDir dir;
  dir.Write("A.DAT", "a");
  DosFiles files(dir.str());
  Console screen;
  // The one line of output lands on row 10, the top of the area, and moves the cursor to row 11.
  screen.SetScrollArea(10, 25);
  screen.Locate(10, 1);
  LinuxCommandInterpreter interpreter(files, ConsoleOutput(screen));
  interpreter.Run({"COPY", {"A.DAT", "B.DAT"}, ""});
  EXPECT_EQ(screen.Text(10, 1, 24), "        1 file(s) copied");
  EXPECT_EQ(screen.Row(), 11);
}

// Through a shell, these arguments would create files, run touch or expand to file names. The fake
// prints each one in brackets on a line of its own, so the empty argument must show up as [].
TEST_F(Interpreter, ArgumentsReachTheProgramLiterally) {
  WriteFakeProgram(bin, "echoargs", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
  const std::vector<std::string> arguments{
      "a b", "x;y", "p|q", "> out", "$(touch pwned)", "`touch pwned2`", "*", "&&", ""};
  EXPECT_EQ(Run({"ECHOARGS.EXE", arguments, ""}), 0);
  std::vector<std::string> expected;
  for (const auto& a : arguments) expected.push_back("[" + a + "]");
  EXPECT_EQ(console, expected);
  EXPECT_FALSE(dir.Exists("out"));
  EXPECT_FALSE(dir.Exists("pwned"));
  EXPECT_FALSE(dir.Exists("pwned2"));
}

// A batch runs many commands: the search path is looked through once a
// name, so a program put earlier on it meanwhile is not seen.
TEST_F(Interpreter, TheSearchPathIsLookedThroughOnceAName) {
  const std::filesystem::path later = dir.path() / ".later";
  settings.searchPath = bin.string() + ":" + later.string();
  WriteFakeProgram(later, "which", "echo later");
  // At this point only the later directory holds the program, so that is the place remembered.
  EXPECT_EQ(Run({"WHICH", {}, ""}), 0);
  WriteFakeProgram(bin, "which", "echo first");
  // The name with .EXE shares the remembered place of the name without it, so the fake now first
  // on the path is passed over.
  EXPECT_EQ(Run({"WHICH.EXE", {}, ""}), 0);
  EXPECT_EQ(console, (std::vector<std::string>{"later", "later"}));
}

TEST_F(Interpreter, AProgramNamedByADosPathRunsWithOrWithoutItsExe) {
  WriteFakeProgram(dir.path() / "tools", "lister", "echo listed \"$1\"");
  // The DOS path in capitals finds tools/lister, a file without an extension, and the pattern
  // reaches it unexpanded.
  EXPECT_EQ(Run({"TOOLS\\LISTER.EXE", {"*.NAT"}, "OUT.TXT"}), 0) << Console();
  EXPECT_EQ(dir.Read("OUT.TXT"), "listed *.NAT\n");
  EXPECT_EQ(Run({".\\TOOLS\\NOSUCH.EXE", {}, ""}), kStatusNotFound);
}

// One fake has a lower-case name and the other an upper-case one, and both are found. The first
// also prints its working directory, which must be the DOS directory; the second writes to
// standard error, which must reach the console.
TEST_F(Interpreter, ADosArchiverOnThePathComesFirstWithItsArgumentsAsGiven) {
  WriteFakeProgram(bin, "pkzip", "echo \"fake $*\"; echo \"cwd $(pwd)\"");
  WriteFakeProgram(bin, "PKUNZIP", "echo unzipping \"$2\" from \"$1\" >&2");
  EXPECT_EQ(Run({"PKZIP", {"-v", "PLANNERS", "*.*"}, "PLANNERS.DIR"}), 0);
  EXPECT_EQ(dir.Read("PLANNERS.DIR"), "fake -v PLANNERS *.*\ncwd " + dir.str() + "\n");
  EXPECT_TRUE(console.empty()) << Console();
  EXPECT_EQ(Run({"PKUNZIP", {"PLANNERS", "SMITH.B07"}, ""}), 0);
  EXPECT_EQ(console, std::vector<std::string>{"unzipping SMITH.B07 from PLANNERS"});
}

TEST_F(Interpreter, WithoutOneTheDebianToolDoesTheJob) {
  if (!test::HostHasTool("zip") || !test::HostHasTool("unzip") || !test::HostHasTool("lha"))
    GTEST_SKIP() << "zip, unzip and lha are needed";
  // Random bytes of a known length, so the listing can be searched for the size and the extracted
  // file compared in full.
  const std::string planner = test::PseudoRandomBytes(307840, 3);
  dir.Write("SMITH.B07", planner);
  dir.Write("SMITH.NAT", "Jane Smith\r\n");
  ASSERT_EQ(
      Shell().archivers().AddToArchive(ArchiveMethod::kZip, "PLANNERS", {"SMITH.B07", "SMITH.NAT"}),
      0)
      << Console();
  ASSERT_EQ(Run({"LHARC", {"a", "PLANNERS", "SMITH.B07"}, ""}), 0) << Console();

  // The pattern is in lower case and the members are in capitals, yet both must be listed.
  EXPECT_EQ(Run({"PKZIP", {"-v", "PLANNERS", "smith.*"}, "PLANNERS.DIR"}), 0) << Console();
  const std::string listing = dir.Read("PLANNERS.DIR");
  EXPECT_NE(listing.find("307840"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SMITH.B07\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SMITH.NAT\r\n"), std::string::npos) << listing;

  // Removed before each extraction, so that reading the planner back proves the archiver has
  // written it.
  std::filesystem::remove(dir.path() / "SMITH.B07");
  EXPECT_EQ(Run({"LHARC", {"e", "PLANNERS", "SMITH.B07"}, ""}), 0) << Console();
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);
  std::filesystem::remove(dir.path() / "SMITH.B07");
  EXPECT_EQ(Run({"PKUNZIP", {"PLANNERS", "SMITH.B07"}, ""}), 0) << Console();
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);
}

TEST_F(Interpreter, AnArchiveNameWithShellCharactersIsJustAName) {
  if (!test::HostHasTool("zip") || !test::HostHasTool("unzip")) GTEST_SKIP() << "zip is needed";
  dir.Write("A.NAT", "a");
  // Pasted into a shell line, this name would create the files x and z, which the end of the test
  // looks for.
  const std::string name = "my plans;touch x|y>z";
  ASSERT_EQ(Shell().archivers().AddToArchive(ArchiveMethod::kZip, name, {"A.NAT"}), 0) << Console();
  EXPECT_TRUE(dir.Exists(name + ".ZIP"));
  EXPECT_EQ(Run({"PKZIP", {"-v", name, "*.*"}, "PLANNERS.DIR"}), 0) << Console();
  EXPECT_NE(dir.Read("PLANNERS.DIR").find("A.NAT"), std::string::npos);
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_FALSE(dir.Exists("z"));
}

TEST_F(Interpreter, AProgramThatCannotBeFoundSaysSoInOneLine) {
  // Only the empty fakes' directory is searched, so an archiver installed on the host cannot
  // answer for PKARC. The redirection target must not be created either.
  settings.searchPath = bin.string();
  EXPECT_EQ(Run({"PKARC", {"-v", "PLANNERS", "*.*"}, "PLANNERS.DIR"}), kStatusNotFound);
  EXPECT_EQ(Run({"NOSUCH", {}, ""}), kStatusNotFound);
  EXPECT_EQ(console, (std::vector<std::string>{"Bad command or file name: PKARC",
                                               "Bad command or file name: NOSUCH"}));
  EXPECT_FALSE(dir.Exists("PLANNERS.DIR"));
}

TEST_F(Interpreter, ProgramsReadNoInputAndLongRunnersAreEnded) {
  WriteFakeProgram(bin, "asks",
                   "printf 'Overwrite (y/n)? '; read answer; echo \"got [$answer]\"; exit 3");
  // The read meets the end of input at once and gets an empty answer. The prompt has no line end,
  // so it and the next output form one line, and the script's own status 3 comes back.
  EXPECT_EQ(Run({"ASKS", {}, ""}), 3);
  EXPECT_EQ(console, std::vector<std::string>{"Overwrite (y/n)? got []"});

  // A prompt loop like arc's when its input is at end of file, with a child
  // of its own.
  WriteFakeProgram(bin, "PKXARC", "sleep 30 & while :; do sleep 1; done");
  settings.timeLimit = 300ms;
  // Makes the next Run build an interpreter with the shorter limit.
  interpreter.reset();
  console.clear();
  EXPECT_EQ(Run({"PKXARC", {"PLANNERS", "SMITH.B07"}, ""}), kStatusKilled);
  ASSERT_EQ(console.size(), 1u);
  // Only the start of the message is compared.
  EXPECT_EQ(console[0].rfind("PKXARC: stopped after", 0), 0u) << console[0];
}

// The program writes zeros without a line end and never stops by itself, so the time limit must
// end it while output keeps coming. What is kept may not exceed 17 MiB.
TEST(RunTool, AnEndlessWriterIsStillStoppedAndWhatItWroteIsBounded) {
  ToolRun run;
  run.program = "/bin/cat";
  run.arguments = {"/dev/zero"};
  run.capture = true;
  run.timeLimit = 300ms;
  const ToolResult result = RunTool(run, nullptr);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.status, kStatusKilled);
  EXPECT_LE(result.output.size(), std::size_t{17} << 20);
}

TEST(LineSplitter, LineEndsAsATerminalShowsThem) {
  std::vector<std::string> lines;
  const OutputLines take = [&lines](std::string_view l) { lines.emplace_back(l); };
  LineSplitter splitter;
  // The first CR LF is split between two pieces and must still count as one line end. A lone CR
  // starts the line over, so only the Melted text remains, and the unended last line comes out in
  // Finish.
  for (std::string_view piece : {"one\r", "\ntwo\n", "x.b07 - Melting\rx.b07 - Melted\n", "last"})
    splitter.Feed(piece, take);
  splitter.Finish(take);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "x.b07 - Melted", "last"}));
}

TEST_F(Interpreter, OutputShownOnTheConsoleIsCodePage437) {
  WriteFakeProgram(bin, "utf8", "printf 'Gr\\303\\274\\303\\237e \\342\\226\\221\\tend\\r\\n'");
  EXPECT_EQ(Run({"UTF8", {}, ""}), 0);
  // The literal is split because the letter e after \xE1 would be read as another hex digit. The
  // tab, in the eighth column, becomes one space.
  EXPECT_EQ(console, std::vector<std::string>{"Gr\x81\xE1"
                                              "e \xB0 end"});
}

}  // namespace
}  // namespace orbidex
