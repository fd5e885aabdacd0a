/*
 * Runs HostArchivers on archives in a temporary directory, adding, listing and extracting, and
 * checks the files, statuses and messages that result. The HostArchive tests repeat for each
 * method, and each starts from a PLANNERS archive that SetUp has just made. Which code does the
 * work depends on the search path handed to HostArchivers: with the host's PATH the installed
 * tools are used, and with an empty path or an empty directory the program's own LZH or ZOO code.
 * The FakeZoo and OwnZoo tests rely on this, one putting a script named zoo in that directory and
 * the other leaving it empty.
 */
#include "platform/host_tools/archivers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "archives/listed_planners.h"
#include "fake_programs.h"
#include "headless.h"
#include "other_run_lock.h"
#include "zoo_fixture.h"

namespace orbidex {
namespace {

using test::TempDir;

// The real Debian tools on a planner archive of each method.
class HostArchive : public ::testing::TestWithParam<ArchiveMethod> {
 protected:
  void SetUp() override {
    // Skipping inside SetUp also keeps the test body from running, so on a host without the tool
    // these tests count as skipped, not failed.
    for (const char* tool : RequiredTools())
      if (!test::HostHasTool(tool)) GTEST_SKIP() << tool << " is not installed";
    dir.Write("SMITH.B07", planner);
    dir.Write("SMITH.NAT", "Jane Smith\r\n");
    // A name without a dot shows whether *.* matches as on DOS, where it takes such names too.
    dir.Write("NODOT", "no extension\r\n");
    ASSERT_EQ(archivers.AddToArchive(GetParam(), "PLANNERS", {"SMITH.B07", "SMITH.NAT", "NODOT"}),
              0)
        << Shown();
  }
  std::vector<const char*> RequiredTools() const {
    switch (GetParam()) {
      case ArchiveMethod::kArc: return {"arc"};
      case ArchiveMethod::kLzh: return {"lha"};
      case ArchiveMethod::kZip: return {"zip", "unzip"};
      case ArchiveMethod::kZoo: return {};  // our own ZOO archives without one
    }
    // Reached only by a value outside the four cases above; each of them returns on its own.
    return {};
  }
  // Uses the form of ListArchive that hands over line by line, and adds the line end itself, so
  // the text has plain LF ends and not the CR LF of a listing file.
  std::string Listing(const std::string& pattern) {
    std::string text;
    EXPECT_EQ(archivers.ListArchive(GetParam(), "PLANNERS", pattern,
                                    [&text](std::string_view l) { text.append(l) += '\n'; }),
              0)
        << Shown();
    return text;
  }
  std::string Shown() const {
    std::string text;
    for (const auto& l : shown) text += l + "\n";
    return text;
  }
  // Takes an entry whose name starts with a dot as a temporary file left behind. The iterator
  // leaves out "." and ".." itself, so an orderly directory gives false.
  bool LeftoversInDir() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string()[0] == '.') return true;
    return false;
  }
  static std::string SearchPath() {
    // getenv gives null when PATH is not set, and a std::string must not be made from null.
    const char* path = std::getenv("PATH");
    return path ? path : "";
  }

  // The order of these members matters, as they are built from top to bottom: files needs the path
  // of dir, and archivers is given files and reports into shown.
  TempDir dir;
  DosFiles files{dir.str()};
  std::vector<std::string> shown;
  HostArchivers archivers{files,
                          {SearchPath(), std::chrono::seconds(20)},
                          [this](std::string_view l) { shown.emplace_back(l); }};
  // The length is the 307840 that the listing tests look for. Pseudo-random content makes a lost
  // or misplaced piece show when the extracted file is compared.
  const std::string planner = test::PseudoRandomBytes(307840, 11);
};

TEST_P(HostArchive, PatternsMatchAsOnDos) {
  struct Case {
    const char* pattern;
    bool planner, natal, dotless;
  };
  for (const Case& c : {Case{"*.*", true, true, true}, Case{"SMITH.*", true, true, false},
                        Case{"sm*.*", true, true, false}, Case{"*.B07", true, false, false},
                        Case{"NODOT", false, false, true}, Case{"SMITH", false, false, false},
                        Case{"?????.NA?", false, true, false}}) {
    const std::string text = Listing(c.pattern);
    // lha shows what we stored with the case kept; the others keep it too.
    const auto plannerLine = text.find("SMITH.B07");
    EXPECT_EQ(plannerLine != std::string::npos, c.planner) << c.pattern << "\n" << text;
    if (c.planner) {
      // Cuts out the member's own line, so that the size is not found somewhere else in the
      // listing. On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the
      // text.
      const auto lineStart = text.rfind('\n', plannerLine) + 1;
      const auto line = text.substr(lineStart, text.find('\n', plannerLine) - lineStart);
      EXPECT_NE(line.find("307840"), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("SMITH.NAT") != std::string::npos, c.natal) << c.pattern << "\n" << text;
    EXPECT_EQ(text.find("NODOT") != std::string::npos, c.dotless) << c.pattern << "\n" << text;
  }
}

TEST_P(HostArchive, ListingIntoADosFileHasCrLfLinesAndTheDosArchiveName) {
  // The archive was made as PLANNERS and is asked for in small letters: names are matched as DOS
  // does, even where the host tells the two apart.
  ASSERT_EQ(archivers.ListArchive(GetParam(), "planners", "*.B07", "PLANNERS.DIR"), 0) << Shown();
  const std::string text = dir.Read("PLANNERS.DIR");
  EXPECT_NE(text.find("307840"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  EXPECT_EQ(text.find(dir.str()), std::string::npos) << text;  // host paths are not shown
}

TEST_P(HostArchive, ExtractsOneMemberIntoTheCurrentDirectory) {
  std::filesystem::remove(dir.path() / "SMITH.B07");
  std::filesystem::remove(dir.path() / "SMITH.NAT");
  // Asked for in small letters, the member must still arrive as SMITH.B07. Both files were removed
  // before, so SMITH.NAT would be there again only if more than the one member had been extracted.
  EXPECT_EQ(archivers.ExtractFromArchive(GetParam(), "PLANNERS", "smith.b07"), 0) << Shown();
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);
  EXPECT_FALSE(dir.Exists("SMITH.NAT"));
  EXPECT_FALSE(LeftoversInDir());
}

TEST_P(HostArchive, ExtractingOverAnExistingFileReplacesItWithoutAsking) {
  // The old content differs from the member, so a status of 0 with the file left untouched fails
  // at the comparison.
  dir.Write("SMITH.B07", "an older planner");
  EXPECT_EQ(archivers.ExtractFromArchive(GetParam(), "PLANNERS", "SMITH.B07"), 0) << Shown();
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);
}

TEST_P(HostArchive, AddingAgainReplacesTheMember) {
  dir.Write("SMITH.NAT", "Jane Q. Smith\r\n");
  ASSERT_EQ(archivers.AddToArchive(GetParam(), "PLANNERS", {"smith.nat"}), 0) << Shown();
  const std::string text = Listing("SMITH.NAT");
  // First and last occurrence are the same place when the name is listed just once. Both would
  // also be npos if it were not listed at all; the extraction below rules that out.
  EXPECT_EQ(text.find("SMITH.NAT"), text.rfind("SMITH.NAT")) << text;
  std::filesystem::remove(dir.path() / "SMITH.NAT");
  ASSERT_EQ(archivers.ExtractFromArchive(GetParam(), "PLANNERS", "SMITH.NAT"), 0) << Shown();
  EXPECT_EQ(dir.Read("SMITH.NAT"), "Jane Q. Smith\r\n");
  // Replacing one member must leave the others in the archive.
  EXPECT_NE(Listing("*.B07").find("SMITH.B07"), std::string::npos);
}

TEST_P(HostArchive, MissingArchiveOrMemberIsReported) {
  EXPECT_EQ(archivers.ListArchive(GetParam(), "NOSUCH", "*.*", "PLANNERS.DIR"), 1);
  // After a failed listing PLANNERS.DIR reads as empty, so no planner can be taken from it.
  EXPECT_EQ(dir.Read("PLANNERS.DIR"), "");
  EXPECT_EQ(shown.back(), "Archive not found: NOSUCH" + std::string(ArchiveExtension(GetParam())));
  EXPECT_EQ(archivers.ExtractFromArchive(GetParam(), "PLANNERS", "JONES.B07"), 1);
  EXPECT_FALSE(dir.Exists("JONES.B07"));
  EXPECT_FALSE(LeftoversInDir());
}

TEST_P(HostArchive, ANewArchiveGetsTheUsualPermissions) {
  // The mask can be read only by setting it, so it is set to 0 and put back at once. With the
  // common mask 022 the archive must have 0666 & ~022 = 0644; a private temporary file renamed
  // into place would keep narrower permissions.
  const mode_t mask = umask(0);
  umask(mask);
  const auto perms =
      std::filesystem::status(dir.path() / ("PLANNERS" + std::string(ArchiveExtension(GetParam()))))
          .permissions();
  EXPECT_EQ(static_cast<unsigned>(perms), 0666u & ~mask);
}

// Another run holds the archive: an add (host tools too) waits, said once,
// and gives up after the limit with the archive as it was; once the other
// run is done the add goes through.
TEST_P(HostArchive, AnAddWaitsForAnotherRunAndGivesUpAfterTheLimit) {
  const std::string archive = "PLANNERS" + std::string(ArchiveExtension(GetParam()));
  const std::string before = dir.Read(archive);
  std::vector<std::string> said;
  // The third value is how long to wait for another run. It is one second here to keep the test
  // short, and the message below repeats it.
  HostArchivers patient(files, {SearchPath(), std::chrono::seconds(20), std::chrono::seconds(1)},
                        [&said](std::string_view l) { said.emplace_back(l); });
  dir.Write("JONES.B07", planner);
  // Held in an optional so that reset can release the lock in the middle of the test, before the
  // second add.
  std::optional<test::OtherRunLock> other((dir.path() / archive).string());
  ASSERT_TRUE(other->held());
  const int status = patient.AddToArchive(GetParam(), "PLANNERS", {"JONES.B07"});
  other.reset();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "waiting: another run is writing " + archive + " ...",
                      archive + " stayed in use by another run for 1 second: try again later"}));
  // Compared byte for byte: an add that gave up must not have begun to write.
  EXPECT_EQ(dir.Read(archive), before);
  // The same object must succeed now, so giving up once leaves nothing behind that blocks a later
  // add.
  EXPECT_EQ(patient.AddToArchive(GetParam(), "PLANNERS", {"JONES.B07"}), 0);
  EXPECT_NE(Listing("*.B07").find("JONES.B07"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Methods, HostArchive,
                         ::testing::Values(ArchiveMethod::kArc, ArchiveMethod::kLzh,
                                           ArchiveMethod::kZip, ArchiveMethod::kZoo),
                         [](const ::testing::TestParamInfo<ArchiveMethod>& method) {
                           // Drops the dot, since googletest allows only letters, digits and
                           // underscores in these names: .LZH becomes LZH.
                           return std::string(ArchiveExtension(method.param).substr(1));
                         });

TEST(HostArchivers, LhaShowsOldCapitalNamesInLowerCaseAndTheyStillMatch) {
  if (!test::HostHasTool("lha")) GTEST_SKIP() << "lha is not installed";
  TempDir dir;
  // The zero byte at the end closes the LZH archive; it stands where the size of a next header
  // would be.
  dir.Write("PLANNERS.LZH", test::LzhLevel0Member("SMITH.B07", "planner") +
                                test::LzhLevel0Member("JONES.NAT", "natal") + std::string(1, '\0'));
  DosFiles files(dir.str());
  std::vector<std::string> out;
  const char* path = std::getenv("PATH");
  HostArchivers archivers(files, {path ? path : "", std::chrono::seconds(20)},
                          [&out](std::string_view l) { out.emplace_back(l); });
  // Messages and listing lines both go into out, so the loop below searches all that was said.
  ASSERT_EQ(archivers.ListArchive(ArchiveMethod::kLzh, "planners", "SMITH.*",
                                  [&out](std::string_view l) { out.emplace_back(l); }),
            0);
  bool listed = false;
  for (const auto& l : out) {
    listed = listed || l.find("smith.b07") != std::string::npos;
    EXPECT_EQ(l.find("jones.nat"), std::string::npos);
  }
  EXPECT_TRUE(listed);
  ASSERT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kLzh, "PLANNERS", "SMITH.B07"), 0);
  EXPECT_EQ(dir.Read("SMITH.B07"), "planner");
  // lha shows the name in small letters, yet the file must be written in capitals, and no second
  // file in small letters may appear.
  EXPECT_FALSE(dir.Exists("smith.b07"));
}

TEST(HostArchivers, UnzipTakesMemberNamesLiterally) {
  if (!test::HostHasTool("zip") || !test::HostHasTool("unzip")) GTEST_SKIP() << "zip is needed";
  TempDir dir;
  dir.Write("A[1].NAT", "bracketed");
  dir.Write("A1.NAT", "plain");
  std::string output;
  // With -nw zip takes the names as they are. Otherwise A[1].NAT would be a pattern that stands
  // for A1.NAT.
  ASSERT_EQ(
      test::RunHostTool("zip", {"-q", "-nw", "P.ZIP", "A[1].NAT", "A1.NAT"}, dir.str(), output), 0)
      << output;
  std::filesystem::remove(dir.path() / "A[1].NAT");
  std::filesystem::remove(dir.path() / "A1.NAT");
  DosFiles files(dir.str());
  const char* path = std::getenv("PATH");
  HostArchivers archivers(files, {path ? path : "", std::chrono::seconds(20)}, nullptr);
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZip, "P", "A[1].NAT"), 0);
  // As a pattern, A[1].NAT would match the member A1.NAT and not the one with brackets. The two
  // contents differ, so the comparison shows which member was taken.
  EXPECT_EQ(dir.Read("A[1].NAT"), "bracketed");
  EXPECT_FALSE(dir.Exists("A1.NAT"));
}

class FakeZoo : public ::testing::Test {
 protected:
  TempDir dir;
  DosFiles files{dir.str()};
  std::vector<std::string> shown;
  // Only the path is set here; the directory does not exist until a test or a SetUp makes it.
  std::filesystem::path bin = dir.path() / "bin";
  // The path given is the whole search path, so a zoo installed on the host plays no part. The
  // callback keeps a pointer to this test object, so the result must not outlive it.
  HostArchivers Archivers(const std::string& searchPath) {
    return HostArchivers(files, {searchPath, std::chrono::seconds(5)},
                         [this](std::string_view l) { shown.emplace_back(l); });
  }
};

// The planner names the archive listing rules take from a listing, line by
// line as the shell reads PLANNERS.DIR.
std::vector<std::string> PlannerNamesByTheListingRules(const std::string& listing) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < listing.size()) {
    // A last line without a line end is read too, as min turns npos into the end of the text.
    const std::size_t end = std::min(listing.find('\n', start), listing.size());
    std::string_view line(listing.data() + start, end - start);
    start = end + 1;
    // A listing written to a DOS file has CR LF ends, while lines collected by a callback have LF
    // alone; both kinds are read here.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (const auto name = PlannerNameOfListingLine(line)) names.push_back(*name);
  }
  return names;
}

// Members other tools named as DOS could not: each method lists the one
// with a DOS name (from its directory, by its base name) and leaves out the
// others with a word, so that the listing rules take no piece of their
// names for a planner, and the one listed is extracted whole.
TEST(HostArchivers, MembersWithoutADosNameAreLeftOutWithAWordAndTheOthersComeWhole) {
  struct Case {
    ArchiveMethod method;
    // Empty means that the program's own code is to do the work, with no tool on the search path.
    std::vector<const char*> tools;
    std::vector<std::string> leftOut;
  };
  const std::string planner = test::PseudoRandomBytes(307840, 5);
  // The names left out are expected as the listing shows them. The same LZH archive therefore
  // gives small letters through lha and capitals through our own code, and ZOO puts the directory
  // in front.
  const Case cases[] = {
      {ArchiveMethod::kZip, {"zip", "unzip"}, {"MY PLAN.B07", "SMITHSONIAN.B07"}},
      {ArchiveMethod::kArc, {"arc"}, {"MY PLAN.B07"}},
      {ArchiveMethod::kLzh, {"lha"}, {"my plan.b07", "smithsonian.b07"}},
      {ArchiveMethod::kLzh, {}, {"MY PLAN.B07", "SMITHSONIAN.B07"}},
      {ArchiveMethod::kZoo, {}, {"plans/My Plan.B07", "SMITHSONIAN.B07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ArchiveExtension(c.method)) + (c.tools.empty() ? " (ours)" : ""));
    // Only this case is passed over when a tool is not installed. For an empty list all_of is
    // true, so the cases for our own code run on every host.
    if (!std::all_of(c.tools.begin(), c.tools.end(), test::HostHasTool)) continue;
    TempDir dir;
    const std::string archive = "PLANNERS" + std::string(ArchiveExtension(c.method));
    std::string output;
    switch (c.method) {
      case ArchiveMethod::kZip:
        std::filesystem::create_directory(dir.path() / "PLANS");
        dir.Write("MY PLAN.B07", planner);
        dir.Write("PLANS/SMITH.B07", planner);
        dir.Write("SMITHSONIAN.B07", planner);
        ASSERT_EQ(test::RunHostTool("zip", {"-q", archive, "MY PLAN.B07", "PLANS/SMITH.B07",
                                            "SMITHSONIAN.B07"},
                                    dir.str(), output),
                  0)
            << output;
        break;
      case ArchiveMethod::kArc:
        dir.Write("MY PLAN.B07", planner);
        dir.Write("SMITH.B07", planner);
        ASSERT_EQ(test::RunHostTool("arc", {"a", archive, "MY PLAN.B07", "SMITH.B07"}, dir.str(),
                                    output),
                  0)
            << output;
        break;
      case ArchiveMethod::kLzh:
        // Built by hand, with a backslash between directory and file name. The lha case and our
        // own code read exactly the same bytes.
        dir.Write(archive, test::LzhLevel0Member("MY PLAN.B07", planner) +
                               test::LzhLevel0Member("PLANS\\SMITH.B07", planner) +
                               test::LzhLevel0Member("SMITHSONIAN.B07", planner) +
                               std::string(1, '\0'));
        break;
      case ArchiveMethod::kZoo:
        // The first and third members have a short name that DOS could hold, such as MYPLAN.B07,
        // beside a long one it could not. They must still be left out, so the long name decides
        // where there is one.
        dir.Write(archive, test::FixtureArchive({
                               {.shortName = "MYPLAN.B07",
                                .longName = "My Plan.B07",
                                .directory = "plans",
                                .data = planner},
                               {.shortName = "SMITH.B07", .directory = "plans", .data = planner},
                               {.shortName = "SMITHSON.B07",
                                .longName = "SMITHSONIAN.B07",
                                .data = planner},
                           }));
        break;
    }
    // Takes the source files away, so the SMITH.B07 read at the end can only come from the
    // archive. Names that a method did not create do no harm, because remove just returns false
    // for them.
    for (const char* name : {"MY PLAN.B07", "PLANS/SMITH.B07", "SMITHSONIAN.B07", "SMITH.B07"})
      std::filesystem::remove(dir.path() / name);
    DosFiles files(dir.str());
    std::vector<std::string> shown;
    const char* path = std::getenv("PATH");
    // No tool on the search path: our own LZH or ZOO code.
    HostArchivers archivers(
        files, {c.tools.empty() ? "" : (path ? path : ""), std::chrono::seconds(20)},
        [&shown](std::string_view l) { shown.emplace_back(l); });
    std::string listing;
    // The status tells the shell that members were left out.
    ASSERT_EQ(archivers.ListArchive(c.method, "PLANNERS", "*.*",
                                    [&listing](std::string_view l) { listing.append(l) += '\n'; }),
              kStatusNamesLeftOut);
    EXPECT_EQ(PlannerNamesByTheListingRules(listing), std::vector<std::string>{"SMITH.B07"})
        << listing;
    // One message for each member left out, in archive order, and nothing else said.
    std::vector<std::string> expected;
    for (const auto& name : c.leftOut)
      expected.push_back(archive + ": \"" + name + "\" left out, not a DOS file name");
    EXPECT_EQ(shown, expected);
    shown.clear();
    // The member lies in a directory for every method but ARC. It is asked for by its base name
    // and must land in the current directory.
    ASSERT_EQ(archivers.ExtractFromArchive(c.method, "PLANNERS", "SMITH.B07"), 0);
    EXPECT_TRUE(dir.Read("SMITH.B07") == planner);
  }
}

// Without a zoo on the search path, as on Debian: our own ZOO archives.
class OwnZoo : public FakeZoo {
 protected:
  void SetUp() override {
    // The directory stays empty: a search path that exists but holds no zoo is what brings in our
    // own code.
    std::filesystem::create_directory(bin);
    dir.Write("SMITH.B07", planner);
    dir.Write("SMITH.NAT", "Jane Smith\r\n");
  }
  // The base class is complete by now, so its bin and Archivers can be used here.
  HostArchivers archivers = Archivers(bin.string());
  const std::string planner = test::PseudoRandomBytes(307840, 3);
};

TEST_F(OwnZoo, TheListingRulesFindThePlannerInOurListing) {
  ASSERT_EQ(archivers.AddToArchive(ArchiveMethod::kZoo, "PLANNERS", {"SMITH.B07", "SMITH.NAT"}), 0);
  ASSERT_EQ(archivers.ListArchive(ArchiveMethod::kZoo, "PLANNERS", "*.*", "PLANNERS.DIR"), 0);
  const std::string listing = dir.Read("PLANNERS.DIR");
  EXPECT_EQ(PlannerNamesByTheListingRules(listing), std::vector<std::string>{"SMITH.B07"})
      << listing;
  EXPECT_TRUE(shown.empty()) << shown.front();

  // ZOO -e as the print job gives it.
  std::filesystem::remove(dir.path() / "SMITH.B07");
  // Goes through the command reader and Run instead of calling ExtractFromArchive, so the step
  // from a DOS command line to the extraction is covered as well.
  const auto request = ReadArchiverCommand("ZOO", {"-e", "PLANNERS", "smith.b07"});
  ASSERT_TRUE(request);
  std::vector<std::string> out;
  EXPECT_EQ(archivers.Run(*request, "ZOO", [&out](std::string_view l) { out.emplace_back(l); }), 0);
  EXPECT_EQ(out, std::vector<std::string>{"SMITH.B07 -- extracted"});
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);

  // A directory of the member's name stays.
  std::filesystem::remove(dir.path() / "SMITH.NAT");
  // A directory stands where the file should go. The extraction must fail with a message and must
  // not remove the directory to make room.
  std::filesystem::create_directory(dir.path() / "SMITH.NAT");
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZoo, "PLANNERS", "SMITH.NAT"), 1);
  EXPECT_EQ(shown.back(), "Cannot write SMITH.NAT");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "SMITH.NAT"));
}

TEST_F(OwnZoo, BrokenArchivesFailAsTheOtherMethodsDoAndStayAsTheyWere) {
  // The order counts: SMITH.NAT comes first, so cutting 1000 bytes off the end damages only what
  // follows it, and the message says that one entry was read.
  ASSERT_EQ(archivers.AddToArchive(ArchiveMethod::kZoo, "GOOD", {"SMITH.NAT", "SMITH.B07"}), 0);
  const std::string good = dir.Read("GOOD.ZOO");
  struct Case {
    const char* what;
    std::string bytes;  // none: a directory named PLANNERS.ZOO
    int listed;         // the status of listing it
    // Null where listing gives no message to check, as for the empty file.
    const char* says;   // the message listing gives
    bool adds;          // whether a planner can be added
  };
  // A file of no bytes counts as an archive without members: listing succeeds and a planner can be
  // added. The others refuse both.
  const Case cases[] = {
      {"corrupt", "MZ this is a program, not an archive", 1,
       "ZOO: PLANNERS.ZOO is not a ZOO archive", false},
      {"truncated", good.substr(0, good.size() - 1000), 1,
       "ZOO: PLANNERS.ZOO is damaged after 1 entry", false},
      {"empty", "", 0, nullptr, true},
      {"a directory", {}, 1, "Archive not found: PLANNERS.ZOO", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all clears the name whether the round before left a file or a directory there.
    std::filesystem::remove_all(dir.path() / "PLANNERS.ZOO");
    if (std::string(c.what) == "a directory")
      std::filesystem::create_directory(dir.path() / "PLANNERS.ZOO");
    else
      dir.Write("PLANNERS.ZOO", c.bytes);
    shown.clear();
    EXPECT_EQ(archivers.ListArchive(ArchiveMethod::kZoo, "PLANNERS", "*.*", "PLANNERS.DIR"),
              c.listed);
    EXPECT_TRUE(PlannerNamesByTheListingRules(dir.Read("PLANNERS.DIR")).empty());
    if (c.says) {
      EXPECT_EQ(shown, std::vector<std::string>{c.says});
    }
    // This fails in every case, for the empty archive because it has no such member.
    EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZoo, "PLANNERS", "SMITH.B07"), 1);

    EXPECT_EQ(archivers.AddToArchive(ArchiveMethod::kZoo, "PLANNERS", {"SMITH.B07"}) == 0, c.adds);
    if (!c.adds) {
      EXPECT_EQ(shown.back(), "Cannot write PLANNERS.ZOO (error 75)");
      // Only the directory case gets here with no bytes, and it has no content to compare.
      if (!c.bytes.empty()) {
        EXPECT_EQ(dir.Read("PLANNERS.ZOO"), c.bytes);
      }
    }
    // The failed extraction has the same target name, so the planner on disk must have survived
    // it.
    EXPECT_EQ(dir.Read("SMITH.B07"), planner);
  }
}

TEST_F(OwnZoo, FiveHundredMembersAreAllListedAndFound) {
  std::vector<std::string> names;
  for (int i = 0; i < 500; ++i) {
    names.push_back("P" + std::to_string(1000 + i) + ".NAT");
    dir.Write(names.back(), "natal " + std::to_string(i));
  }
  ASSERT_EQ(archivers.AddToArchive(ArchiveMethod::kZoo, "PLANNERS", names), 0);
  // A second call, so the planner is added to an archive that already holds 500 members.
  ASSERT_EQ(archivers.AddToArchive(ArchiveMethod::kZoo, "PLANNERS", {"SMITH.B07"}), 0);
  std::vector<std::string> lines;
  ASSERT_EQ(archivers.ListArchive(ArchiveMethod::kZoo, "PLANNERS", "P????.NAT",
                                  [&lines](std::string_view l) { lines.emplace_back(l); }),
            0);
  // Three lines come before the members and two after them, which puts the first member at index 3
  // and the last at 3 + 499 = 502. The closing count says 500 although the archive holds 501, so
  // it covers only the members that match.
  ASSERT_EQ(lines.size(), 3u + 500u + 2u);
  EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "P1000.NAT");
  EXPECT_EQ(lines[502].substr(lines[502].size() - 9), "P1499.NAT");
  EXPECT_EQ(lines.back().substr(lines.back().size() - 9), "500 files");
  for (const std::string name : {"P1499.NAT", "SMITH.B07"})
    std::filesystem::remove(dir.path() / name);
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZoo, "PLANNERS", "P1499.NAT"), 0);
  EXPECT_EQ(dir.Read("P1499.NAT"), "natal 499");
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZoo, "PLANNERS", "SMITH.B07"), 0);
  EXPECT_EQ(dir.Read("SMITH.B07"), planner);
}

TEST_F(FakeZoo, ZooGetsTheTranslatedListingCommandAndItsListingIsFiltered) {
  // A stand-in for the host's zoo: records its arguments, prints a listing.
  test::WriteFakeProgram(bin, "zoo",
                         "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                         "echo 'Length    CF  Size Now  Date      Time'\n"
                         "echo '--------  --- --------  --------- --------'\n"
                         "echo '  307840   0%   307840  20 Dec 26 22:28:00+1   smith.b07'\n"
                         "echo '      12   0%       12  20 Dec 26 22:28:00+1   jones.nat'\n"
                         "echo '--------  --- --------  --------- --------'\n"
                         "echo '  307852   0%   307852     2 files'\n");
  // An empty file is enough, because the script prints its listing without opening the archive.
  dir.Write("planners.zoo", "");
  auto archivers = Archivers(bin.string());
  std::vector<std::string> out;
  ASSERT_EQ(archivers.ListArchive(ArchiveMethod::kZoo, "PLANNERS", "SMITH.*",
                                  [&out](std::string_view l) { out.emplace_back(l); }),
            0);
  // The host name in small letters is passed, not the DOS name asked for. The pattern is not
  // passed on at all: zoo lists everything and the filtering is done afterwards.
  EXPECT_EQ(dir.Read("bin/zoo.args"), "l\n" + dir.str() + "/planners.zoo\n");
  // The script prints six lines, and only jones.nat is dropped.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[2], "  307840   0%   307840  20 Dec 26 22:28:00+1   smith.b07");
}

}  // namespace
}  // namespace orbidex
