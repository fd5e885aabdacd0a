// The planner archive's listing: the command each method runs and the
// table it fills, with the archivers played by the test, by fake programs
// on the search path and by the real tools. The rules that pick planner
// names out of the lines are tested in tests/archives.
#include "planners/planner_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "planners/planner_picker.h"
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/keys.h"
#include "print/planner_print_job.h"
#include "support/fake_programs.h"
#include "support/headless.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using namespace std::chrono_literals;
using test::HeadlessShell;

// One in-memory archiver run: the test sets the options and the archiver's output, calls
// ListPlannerArchive, then looks at the file table and at what was noted while the command ran.
struct ListingRun {
  ListingRun() {
    ApplyColourScheme(shell);
    shell.options.archiveName = "PLANNERS";
  }
  // The archiver writes these lines into the file the command names.
  void ArchiverWrites(const std::string& listing) {
    // The handler keeps a pointer to this object, so a ListingRun must stay where it was built. It
    // runs in the middle of ListPlannerArchive, which lets it note things that may have changed by
    // the time the call returns: whether the old listing was already gone, and what the top row
    // showed.
    hs.commands.onRun = [this, listing](const Command& c) {
      staleListingGone = !hs.dir.Exists("PLANNERS.DIR");
      bannerRow = hs.screen().Text(1, 21, 38);
      bannerColours = hs.ColoursAt(1, 21);
      hs.dir.Write(c.outputFile, listing);
      return 0;
    };
  }
  // Joins name, extension and mark with bars so that padding shows up in a failed comparison.
  // Slots count from 1 up to fileNames.count.
  std::string Slot(int i) const {
    const auto s = static_cast<std::size_t>(i);
    return shell.fileNames.names[s] + "|" + shell.fileNames.extensions[s] + "|" +
           shell.fileNames.marks[s];
  }
  HeadlessShell hs;
  // Refers into hs, so hs has to be declared before it.
  Shell& shell = *hs.shell;
  bool staleListingGone = false;
  std::string bannerRow;
  std::string bannerColours;
};

// The command of each method is in the print-planner tests, with the
// extraction that follows it.
TEST(ListPlannerArchive, PassesNameAndPatternAsArgumentsAndRunsNothingForAnUnknownMethod) {
  ListingRun run;
  // The blank, the semicolon and the wildcards would fall apart into several words or commands if
  // the name were pasted into a command line. As one element of the argument list it stays whole.
  run.shell.options.archiveName = "MY PLANNERS;DEL *.*";
  ListPlannerArchive(run.shell, "A B|C>D");
  // Stops the test here when nothing ran, as the next check reads element 0.
  ASSERT_EQ(run.hs.commands.commands.size(), 1u);
  EXPECT_EQ(run.hs.commands.commands[0].arguments,
            (std::vector<std::string>{"MY PLANNERS;DEL *.*", "A B|C>D"}));

  // Method names are matched with their case, so "lzh" is as unknown as the empty name, and
  // neither may start a command.
  for (const char* method : {"lzh", ""}) {
    ListingRun unknown;
    unknown.shell.options.archiveMethod = method;
    ListPlannerArchive(unknown.shell, "*.*");
    EXPECT_TRUE(unknown.hs.commands.commands.empty()) << method;
    EXPECT_EQ(unknown.shell.fileNames.count, 0);
  }
}

TEST(ListPlannerArchive, FillsTheTableWithThePlannersInListingOrderAndDeletesTheListing) {
  ListingRun run;
  // A listing left from before holds a row that would pass as a planner. If it were not deleted
  // first, an archiver that writes nothing would seem to have listed STALE.B07.
  run.hs.dir.Write("PLANNERS.DIR", "  307840  Stored  307840  0%  STALE.B07\r\n");
  // Rows of several layouts are mixed on purpose: the name may come first or last, the size may
  // have a comma, and the name may be in small letters. The .NAT member, the headings and the
  // totals must not reach the table.
  run.ArchiverWrites(
      "Archive:  PLANNERS.ZIP\r\n"
      " Length   Method    Size  Cmpr    Date    Time   CRC-32   Name\r\n"
      "--------  ------  ------- ---- ---------- ----- --------  ----\r\n"
      "  307840  Defl:N    41230  87% 2026-12-20 22:28 387eec0e  zed.b07\r\n"
      "    4310  Defl:N     1200  72% 2026-12-20 22:28 387eec0e  ZED.NAT\r\n"
      "SMITH   .P03    307,840  12-20-26\r\n"
      "  141696   307840  46.0% 12-20-26 22:29:00  anna.p00\r\n"
      "--------          -------  ---                            -------\r\n"
      "  923520           123690  87%                            3 files\r\n");
  ListPlannerArchive(run.shell, "*.*");

  EXPECT_TRUE(run.staleListingGone);
  EXPECT_EQ(run.bannerRow, WorkingBanner);
  EXPECT_EQ(run.bannerColours, "30/4");
  ASSERT_EQ(run.shell.fileNames.count, 3);
  // Names come out in capitals, padded to eight characters, and in listing order: ZED stays ahead
  // of ANNA because nothing is sorted at this stage.
  EXPECT_EQ(run.Slot(1), "ZED     |B07| ");
  EXPECT_EQ(run.Slot(2), "SMITH   |P03| ");
  EXPECT_EQ(run.Slot(3), "ANNA    |P00| ");
  EXPECT_FALSE(run.hs.dir.Exists("PLANNERS.DIR"));
  EXPECT_EQ(run.shell.state.LastErrorCode, 0);
}

TEST(ListPlannerArchive, KeepsThe512FirstPlannersAndIgnoresTheRest) {
  ListingRun run;
  std::string listing;
  for (int i = 1; i <= 600; ++i) listing += "  307840  Stored  P" + std::to_string(i) + ".B07\r\n";
  run.ArchiverWrites(listing);
  ListPlannerArchive(run.shell, "*.*");
  EXPECT_EQ(run.shell.fileNames.count, 512);
  // Row 512 of the listing was P512, so the table kept the first rows and not the last ones.
  // listingCut tells the caller that 88 of the 600 were dropped.
  EXPECT_EQ(run.Slot(512), "P512    |B07| ");
  EXPECT_TRUE(run.shell.fileNames.listingCut);
  EXPECT_FALSE(run.hs.dir.Exists("PLANNERS.DIR"));
}

TEST(ListPlannerArchive, AnArchiverThatWritesNothingLeavesAnEmptyTable) {
  ListingRun run;
  run.shell.fileNames.count = 5;  // from an earlier listing
  // No handler is set, so no listing file is written and the command only reports its status.
  run.hs.commands.status = kStatusNotFound;
  ListPlannerArchive(run.shell, "*.*");
  EXPECT_EQ(run.shell.fileNames.count, 0);
  EXPECT_FALSE(run.hs.dir.Exists("PLANNERS.DIR"));
}

// A shell with the host's command interpreter, whose search path starts
// with a directory of fake programs (or is only that directory).
struct HostShell {
  explicit HostShell(bool hostTools = true) {
    // The directory has to exist before the tests write their fake programs into it.
    std::filesystem::create_directory(bin);
    const char* path = std::getenv("PATH");
    CommandSettings settings;
    // The fakes come first on the path and so win over host programs of the same name. Without
    // host tools, or when PATH is unset, the path is the fake directory alone.
    settings.searchPath = bin.string() + (hostTools && path ? std::string(":") + path : "");
    settings.timeLimit = 20s;
    // What the interpreter says is collected in said through a pointer to this object, so a
    // HostShell must not be moved.
    interpreter = std::make_unique<LinuxCommandInterpreter>(
        hs.files, [this](std::string_view line) { said.emplace_back(line); }, settings);
    // A second platform over the same headless devices, with the host's interpreter in place of
    // the recorded commands. Tests must use this struct's shell and not hs.shell, which still
    // belongs to the first platform.
    platform = std::make_unique<Platform>(hs.display, *hs.keys, hs.speaker, hs.clock, hs.random,
                                          hs.files, hs.processes, *interpreter, hs.printer);
    // The script looks at this platform's screen.
    hs.keys->Watch(platform->console);
    shell = std::make_unique<Shell>(*platform);
    ApplyColourScheme(*shell);
  }

  HeadlessShell hs;
  // Lies inside the working directory, so it needs hs built first.
  std::filesystem::path bin = hs.dir.path() / ".bin";
  std::vector<std::string> said;
  // Platform is handed the interpreter, and Shell the platform. Declared in this order they are
  // destroyed in reverse, so none outlives what it was built on.
  std::unique_ptr<LinuxCommandInterpreter> interpreter;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Shell> shell;
};

class HostListing : public testing::Test {
 protected:
  // Lists the archive with one method and returns the entries as NAME.EXT, with the padding
  // trimmed off the name. Each call also checks that the listing file was cleaned up.
  std::vector<std::string> Listed(const std::string& method, const std::string& pattern = "*.*") {
    shell->options.archiveMethod = method;
    ListPlannerArchive(*shell, pattern);
    std::vector<std::string> names;
    for (int i = 1; i <= shell->fileNames.count; ++i) {
      const auto s = static_cast<std::size_t>(i);
      names.push_back(TrimRight(shell->fileNames.names[s]) + "." + shell->fileNames.extensions[s]);
    }
    EXPECT_FALSE(hs.dir.Exists("PLANNERS.DIR"));
    return names;
  }

  // The references below bind to members of host, so host must stay the first of them.
  HostShell host;
  HeadlessShell& hs = host.hs;
  std::filesystem::path& bin = host.bin;
  std::unique_ptr<Shell>& shell = host.shell;
};

TEST_F(HostListing, FakeArchiversInTheClassicLayoutsAreReadByTheSameRules) {
  struct Case {
    const char* method;
    const char* program;
    // The doubled backslashes and percent signs are for the shell's printf, which turns them into
    // line ends and single percent signs. The %s in the first layout receives the fake's second
    // argument.
    const char* listing;  // printf format of the fake's output
  };
  const Case cases[] = {
      {"ZIP", "pkzip",
       "Searching ZIP: %s\\n\\n Length  Method   Size  Ratio   Date    Time    CRC-32  Attr  "
       "Name\\n"
       " 307,840  Implode  141,696  54%%  12-20-26  22:29  4b3a12cd  --w  smith.b07\\n"
       "   4,310  Stored     4,310   0%%  12-20-26  22:29  0b3a12cd  --w  smith.nat\\n"},
      {"LZH", "LHARC",
       " Name          Original    Packed  Ratio   Date     Time\\n"
       "-------------- --------  -------- ------ -------- --------\\n"
       "SMITH   .P03     307840    141696  46.0%% 12-20-26 22:29:00\\n"},
      {"ARC", "PKARC",
       "Name          Length    Stowage    SF   Size now  Date       Time\\n"
       "  141696   307840  Crunched 54.0%%  12-20-26  22:29  jones.w03\\n"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.program);
    test::WriteFakeProgram(bin, tc.program, std::string("printf '") + tc.listing + "' \"$2\"");
  }
  // The size is written 307,840 here and 307840 in the other two layouts, and both must be
  // accepted. In the last one the packed size stands before the full one.
  EXPECT_EQ(Listed("ZIP"), std::vector<std::string>{"SMITH.B07"});
  EXPECT_EQ(Listed("LZH"), std::vector<std::string>{"SMITH.P03"});
  EXPECT_EQ(Listed("ARC"), std::vector<std::string>{"JONES.W03"});
}

TEST_F(HostListing, ZooRowsFromAZooOnThePath) {
  // zoo shares its name with the host tool, so the adapter calls it with
  // zoo's own commands and picks the members by the pattern itself.
  test::WriteFakeProgram(bin, "zoo",
                         "[ \"$1\" = l ] || exit 2\n"
                         "echo 'Archive PLANNERS.ZOO:'\n"
                         "echo 'Length    CF  Size Now  Date      Time'\n"
                         "echo '--------  --- --------  --------- --------'\n"
                         "echo '  307840  54%   141696  20 Dec 26 22:29:00+00   smith.b07'\n"
                         "echo '  307840  61%   120016  20 Dec 26 22:29:00+00   jones.w03'\n"
                         "echo '    4310  72%     1200  20 Dec 26 22:29:00+00   smith.nat'\n"
                         "echo '--------  --- --------  --------- --------'\n"
                         "echo '  619990  57%   262912     3 files'\n");
  hs.dir.Write("PLANNERS.ZOO", "zoo archive");
  EXPECT_EQ(Listed("ZOO"), (std::vector<std::string>{"SMITH.B07", "JONES.W03"}));
  // The fake prints the same three members on every call, so the drop from two planners to one is
  // the work of the pattern.
  EXPECT_EQ(Listed("ZOO", "J*.*"), std::vector<std::string>{"JONES.W03"});
}

TEST_F(HostListing, TheRealToolsListThePlannersTheyArchived) {
  // One planner hardly compresses and the other shrinks to almost nothing, so the real tools print
  // very different packed sizes and ratios. Both have the full size of 307840 bytes used for
  // planners throughout these tests.
  hs.dir.Write("SMITH.B07", test::PseudoRandomBytes(307840, 1));
  hs.dir.Write("ANNA.P00", std::string(307840, 'a'));
  hs.dir.Write("SMITH.NAT", "Anna Smith\r\n");
  struct Case {
    const char* method;
    const char* adder;
    const char* add;
    const char* tool;
  };
  const Case cases[] = {
      {"LZH", "LHARC", "a", "lha"}, {"ZIP", "PKZIP", "-a", "unzip"}, {"ARC", "PKARC", "a", "arc"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.method);
    // A host without the tool skips the case silently; with none of them installed the test passes
    // without having listed anything.
    if (!test::HostHasTool(tc.tool)) continue;
    // The archive is made through the same interpreter, by the archiver's DOS name. Without it the
    // listing checks would mean nothing, hence the ASSERT.
    ASSERT_EQ(shell->os.commands.Run(
                  {tc.adder, {tc.add, "PLANNERS", "SMITH.B07", "ANNA.P00", "SMITH.NAT"}, ""}),
              0);
    std::vector<std::string> names = Listed(tc.method);
    // The order of members is up to the tool, so it is evened out before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ANNA.P00", "SMITH.B07"}));
    // SMITH.NAT fits the pattern too, and is left out because it is no planner.
    EXPECT_EQ(Listed(tc.method, "SM*.*"), std::vector<std::string>{"SMITH.B07"});
  }
}

// Every file of a directory with its bytes, the fake programs left out.
std::map<std::string, std::string> Snapshot(const test::TempDir& dir) {
  std::map<std::string, std::string> files;
  // The iterator does not go down into subdirectories, and the .bin directory is itself no regular
  // file, so neither it nor its programs are taken.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = dir.Read(entry.path().filename().string());
  return files;
}

TEST(ArchiveTrouble, EndsInTheMessagesWithNothingDeletedThatTheUserHad) {
  struct Case {
    const char* name;
    const char* archiveName;
    const char* archiveBytes;  // PLANNERS.ZIP; nullptr: none
    // When false the search path holds only the empty .bin directory, so no archiver can be found.
    bool hostTools;
  };
  const Case cases[] = {
      {"a missing archive", "PLANNERS", nullptr, true},
      {"a corrupt archive", "PLANNERS", "PK\3\4 and then nothing an archive holds", true},
      {"a missing archiver", "PLANNERS", "PK\5\6", false},
      {"blanks and shell characters", "PLANNERS; rm -f *.NAT > ANNA.B07", nullptr, true},
      {"a name that is only an option", "-d", nullptr, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    HostShell host(tc.hostTools);
    Shell& shell = *host.shell;
    shell.options.archiveMethod = "ZIP";
    shell.options.archiveName = tc.archiveName;
    const test::TempDir& dir = host.hs.dir;
    // SMITH.NAT and ANNA.B07 are the files that the name with shell characters would delete and
    // overwrite if a shell ever took it apart.
    dir.Write("SMITH.NAT", "Anna Smith\r\n");
    dir.Write("ANNA.B07", std::string(307840, 'a'));
    dir.Write("ZODIAC.07L", "booklet font");
    if (tc.archiveBytes) dir.Write("PLANNERS.ZIP", tc.archiveBytes);
    // Taken after the archive is written, so the archive itself must survive unchanged too.
    const auto before = Snapshot(dir);

    test::ScriptedKeys& script = host.hs.script();
    // The answer has to be queued before the call, because the picker returns only after its
    // message has been answered.
    script.WhenRowShows(9, "I tried to find planners to print but").Type(KeyEnter);
    std::string pattern = "*.*";
    PlannerPicker(shell, pattern, " mark filenames of planners to print ");
    EXPECT_EQ(shell.fileNames.count, 0);

    // The planner job's extraction meets the same trouble, before it asks
    // anything.
    script.WhenRowShows(9, "I tried to find file SMITH.B07 but").Type(KeyEnter);
    PlannerPrintJob(shell, "SMITH.B07");
    // Both messages must have appeared: a key whose row never showed would still be waiting.
    EXPECT_TRUE(script.Finished());
    // Whole maps are compared, so a leftover listing or a half-extracted planner fails the test
    // just as a lost or changed file does.
    EXPECT_EQ(Snapshot(dir), before);
  }
}

}  // namespace
}  // namespace orbidex
