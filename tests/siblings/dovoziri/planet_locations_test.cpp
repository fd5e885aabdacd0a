/*
 * Runs the whole batch program on a scripted console and a directory of its own, then checks the
 * counts it returns, the rows it leaves on the screen and the .POS files it writes. A test first
 * saves natal files and a PLANNERS list, and scripts a key where the run is to end in a prompt.
 * This has to come before the call, which returns only when the batch is over. The written files
 * are read back with the positions reader rather than compared with stored copies.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "astro/positions_file.h"
#include "siblings/dovoziri/planet_locations.h"
#include "siblings/rezazeva/natal_writer.h"
#include "siblings/rezazeva/sample_persons.h"
#include "support/headless.h"
#include "ui/texts.h"

namespace orbidex::dovoziri {
namespace {

using test::HeadlessShell;

// The test framework builds a new fixture for each test, so files, screen and scripted keys do not
// carry over from one to the next.
class PlanetLocations : public ::testing::Test {
 protected:
  void SetUp() override { hs.StartLikeTheShell(); }

  // A person of the samples under another base name, with a month planner
  // so that the tests stay quick.
  void WritePerson(const std::string& base, int sample, int month) {
    // A copy, so the sample itself keeps its name and month. The index is not checked here.
    astro::NatalDetails d = rezazeva::SamplePersons()[static_cast<std::size_t>(sample)];
    d.baseName = base;
    d.plannerMonth = month;
    std::string message;
    // ASSERT leaves only this helper. The test that called it goes on, with the failure recorded.
    ASSERT_TRUE(rezazeva::SaveNatalFile(hs.platform->files, d, message)) << message;
  }

  // The progress row that starts with a name.
  std::string RowOf(const std::string& name) {
    // The first match from the top wins. Callers pad the name to ten characters, so that ANNA
    // cannot match a row for ANNA2.
    for (int row = 1; row <= kRows; ++row) {
      const std::string text = hs.screen().Text(row);
      if (text.compare(0, name.size(), name) == 0) return text;
    }
    // An empty text equals no expected row and contains no expected words, so a missing row fails
    // either kind of check.
    return "";
  }

  // Call this before the program, which would otherwise wait with nothing scripted. The key is
  // held back until a discard has been counted and row 25 shows the prompt; typed earlier, it
  // could be lost with the discarded keys.
  void PressWhenAsked() {
    hs.script().When([this](const Console& c) {
      return hs.script().Discards() >= 1 && c.Text(25).find("Press any key") != std::string::npos;
    });
    hs.script().Type(" ");
  }

  HeadlessShell hs;
  astro::ZoneDatabase zones;
};

TEST_F(PlanetLocations, EveryListedPersonOrAClearLineWhy) {
  WritePerson("ANNA", 1, 2);
  WritePerson("JONES", 2, 3);
  // Padded names, a lone space and a name in lower case: four lines, of which GHOST and the blank
  // one fail. The last line end does not start a fifth.
  hs.dir.Write("PLANNERS", "ANNA    \r\nGHOST   \r\n \r\njones\r\n");
  PressWhenAsked();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  EXPECT_EQ(summary.lines, 4);
  EXPECT_EQ(summary.computed, 2);
  EXPECT_EQ(summary.failed, 2);
  EXPECT_TRUE(hs.script().Finished());

  for (const auto& [file, base, month] :
       {std::tuple{"ANNA.POS", "ANNA", 2}, std::tuple{"JONES.POS", "JONES", 3}}) {
    ASSERT_TRUE(hs.dir.Exists(file)) << file;
    // Parsed again, so a file that exists but is cut short or malformed fails too.
    const astro::PositionsFileContents read = astro::ReadPositionsFile(hs.dir.Read(file));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.positions.baseName, base);
    EXPECT_EQ(read.positions.plannerMonth, month);
    EXPECT_EQ(read.positions.days.size(),
              static_cast<std::size_t>(astro::PeriodDayCount(month, 2027)));
  }
  EXPECT_FALSE(hs.dir.Exists("GHOST.POS"));

  // The whole row is compared, blanks up to column 80 included, so text left over from an earlier
  // state would show.
  EXPECT_EQ(RowOf("ANNA      "), FitText("ANNA      computing February 2027 ... done", 80));
  EXPECT_EQ(RowOf("JONES     "), FitText("JONES     computing March 2027 ... done", 80));
  EXPECT_NE(RowOf("GHOST     ").find("no natal file GHOST.NAT"), std::string::npos);
  // The first line of the list stands on row 4, so GHOST is on row 5. Its reason starts at column
  // 11, after the ten of the name.
  EXPECT_EQ(hs.ColoursAt(4 + 1, 11), "14/4");  // the reason in the attention colours
  EXPECT_NE(RowOf("(blank)   ").find("names nobody"), std::string::npos);
  EXPECT_NE(hs.screen().Text(25).find(" 2 of 4 lines of PLANNERS computed, 2 could not be."),
            std::string::npos);
}

// The batch on four worker processes: the same files and the same screen as
// on one.
TEST_F(PlanetLocations, WorkersChangeNeitherTheFilesNorTheScreen) {
  const std::vector<std::string> bases = {"ANNA", "JONES", "ANNA2", "SAMPLE", "JONES2"};
  // SAMPLE, at k = 3, gets sample 0 and month 2, hence the February looked for at the end.
  for (std::size_t k = 0; k < bases.size(); ++k)
    WritePerson(bases[k], static_cast<int>(k % 3), 1 + static_cast<int>(k % 2));
  hs.dir.Write("PLANNERS", "ANNA\r\nJONES\r\nANNA2\r\nSAMPLE\r\nJONES2\r\n");
  std::vector<std::string> screens;
  std::vector<std::vector<std::string>> files;
  for (int workers : {1, 4}) {
    const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones, workers);
    EXPECT_EQ(summary.computed, 5);
    EXPECT_EQ(summary.failed, 0);
    std::string screen;
    for (int row = 2; row <= kRows; ++row) screen += hs.screen().Text(row) + "\n";
    screens.push_back(screen);
    files.emplace_back();
    for (const std::string& base : bases) {
      files.back().push_back(hs.dir.Read(base + ".POS"));
      // Without this the second run could pass on the files of the first.
      std::filesystem::remove(hs.dir.path() / (base + ".POS"));
    }
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_NE(screens[1].find("SAMPLE    computing February 2027 ... done"), std::string::npos);
}

// Only a run with something to read on the screen ends in a prompt.
TEST_F(PlanetLocations, AllComputedReturnsWithoutWaiting) {
  WritePerson("SAMPLE", 0, 7);
  hs.dir.Write("PLANNERS", "SAMPLE  \r\n");
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);  // no key scripted
  EXPECT_EQ(summary.computed, 1);
  EXPECT_EQ(summary.failed, 0);
  EXPECT_EQ(RowOf("SAMPLE    "), FitText("SAMPLE    computing July 2027 ... done", 80));
  const astro::PositionsFileContents read = astro::ReadPositionsFile(hs.dir.Read("SAMPLE.POS"));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.positions.days.size(), 31u);
  EXPECT_DOUBLE_EQ(read.positions.useUtcOffset, -5.0);
  EXPECT_TRUE(read.positions.followsZone);
  EXPECT_EQ(read.positions.useZone, "America/Chicago");
}

// A zone of use the database does not know: said on the person's line, the
// times at the natal file's own offset, and a key waited for so that it is
// read; the natal file is not touched.
TEST_F(PlanetLocations, AnUnknownZoneFallsBackOnTheFixedOffset) {
  astro::NatalDetails d = rezazeva::SamplePersons()[2];
  d.useZone = "Mars/Olympus_Mons";
  std::string message;
  ASSERT_TRUE(rezazeva::SaveNatalFile(hs.platform->files, d, message)) << message;
  const std::string natal = hs.dir.Read("JONES.NAT");
  hs.dir.Write("PLANNERS", "JONES\r\n");
  PressWhenAsked();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  EXPECT_EQ(summary.computed, 1);
  // A person at a fixed offset counts as computed as well, not as failed.
  EXPECT_EQ(summary.fixed, 1);
  EXPECT_EQ(summary.failed, 0);
  // The wrapped line, its rows joined again.
  std::string line;
  // Runs of blanks shrink to one and leading ones go, so a sentence broken over two padded rows
  // reads as one line again.
  for (int row = 4; row < kRows; ++row)
    for (const char c : hs.screen().Text(row))
      if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
  EXPECT_NE(line.find("The time zone database does not know \"Mars/Olympus_Mons\"."),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("fixed offset +05:30"), std::string::npos) << line;
  EXPECT_NE(hs.screen().Text(25).find(
                " 1 of 1 line computed (1 at a fixed offset), 0 could not be.   Press any key."),
            std::string::npos)
      << hs.screen().Text(25);
  const astro::PositionsFileContents read = astro::ReadPositionsFile(hs.dir.Read("JONES.POS"));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_FALSE(read.positions.followsZone);
  EXPECT_EQ(read.positions.useZone, "Mars/Olympus_Mons");
  // +05:30 in hours is 5 + 30/60 = 5.5.
  EXPECT_EQ(read.positions.days.front().utcOffset, 5.5);
  EXPECT_EQ(hs.dir.Read("JONES.NAT"), natal);
}

TEST_F(PlanetLocations, UnusableNatalFilesAndListsAreNamed) {
  WritePerson("SMITH", 0, 7);
  const std::string whole = hs.dir.Read("SMITH.NAT");
  // The file ends just before its first longitude heading, with the lines above it intact.
  hs.dir.Write("SMITH.NAT", whole.substr(0, whole.find("   Longitude")));
  // The length is given because the first byte is zero: taken as a C string, the literal would be
  // empty.
  hs.dir.Write("JUNK.NAT", std::string("\x00\x01\xff", 3));
  hs.dir.Write("PLANNERS", "SMITH\r\nJUNK\r\nA*B\r\n");
  PressWhenAsked();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  EXPECT_EQ(summary.failed, 3);
  EXPECT_FALSE(hs.dir.Exists("SMITH.POS"));
  EXPECT_NE(RowOf("SMITH     ").find("SMITH.NAT cannot be used: the natal file is incomplete"),
            std::string::npos)
      << RowOf("SMITH     ");
  EXPECT_NE(RowOf("JUNK      ").find("JUNK.NAT cannot be used"), std::string::npos);
  EXPECT_NE(RowOf("A*B       ").find("not a base name"), std::string::npos);
}

TEST_F(PlanetLocations, NoBatchList) {
  PressWhenAsked();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  // A list that cannot be read counts as one failure, though it has no lines.
  EXPECT_EQ(summary.failed, 1);
  EXPECT_NE(RowOf("PLANNERS  ").find("cannot be read: file not found (53)"), std::string::npos);
}

// A gigabyte under the batch list's name: read only as far as a batch list
// can go, so it costs a moment and little memory.
TEST_F(PlanetLocations, AHugeBatchListIsReadOnlyAsFarAsOneGoes) {
  WritePerson("SMITH", 0, 7);
  hs.dir.WriteWithHole("PLANNERS", "SMITH\r\n", std::int64_t{1} << 30);
  PressWhenAsked();
  // Taken after the files are written. A peak never falls, so the difference is what the run
  // added: at most 32 MB for a list of 1024 MB.
  const long before = test::PeakMemoryKilobytes();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  EXPECT_LT(test::PeakMemoryKilobytes() - before, 32 * 1024);
  EXPECT_EQ(summary.lines, 2);  // SMITH, then one line of zero bytes cut short
  EXPECT_EQ(summary.computed, 1);
  EXPECT_EQ(summary.failed, 1);
}

// The device has no end, so reading until the end of the file would never return.
TEST_F(PlanetLocations, ABatchListThatIsADeviceIsRefused) {
  ASSERT_EQ(symlink("/dev/zero", (hs.dir.path() / "PLANNERS").c_str()), 0);
  PressWhenAsked();
  const RunSummary summary = PlanetLocationsProgram(*hs.shell, zones);
  EXPECT_EQ(summary.failed, 1);
  EXPECT_NE(RowOf("PLANNERS  ").find("cannot be read: path/file access error (75)"),
            std::string::npos);
}

// Month 0 means the whole year.
TEST(PlanetLocationsPeriod, Text) {
  EXPECT_EQ(PeriodText(1, 2027), "January 2027");
  EXPECT_EQ(PeriodText(12, 2026), "December 2026");
  EXPECT_EQ(PeriodText(0, 2027), "the whole year 2027");
}

}  // namespace
}  // namespace orbidex::dovoziri
