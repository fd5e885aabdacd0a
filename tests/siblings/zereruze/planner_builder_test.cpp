#include "siblings/zereruze/planner_builder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include "holidays/holiday_editor.h"

#include "archives/listed_planners.h"
#include "astro/natal_chart.h"
#include "planner_fixtures.h"
#include "platform/host_tools/archivers.h"
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/keys.h"
#include "siblings/zereruze/planner_layout.h"
#include "support/fake_programs.h"
#include "support/headless.h"
#include "support/other_run_lock.h"
#include "support/recording_command_interpreter.h"
#include "unit/holiday_test_kit.h"

namespace orbidex::zereruze {
namespace {

using orbidex::test::HeadlessShell;
using orbidex::test::RecordingCommandInterpreter;
using test::Computed;
using test::ExpectPlannerFile;
using test::Person;

// Dates are two digits each of year, month and day, so 270704 is 4 July 2027, inside the period
// WritePerson asks for. The 999999 line closes the list. The archive test parses this same text
// again to rebuild the expected pages, so both uses must stay equal.
constexpr const char* kHolidays = "270704,Independence Day\r\n999999,null\r\n";

class PlannerBuilder : public ::testing::Test {
 protected:
  // HOLIDAYS.DAT is there from the start because a run without it reports that and asks for a key,
  // which would upset the tests that expect a silent end.
  void SetUp() override {
    hs.StartLikeTheShell();
    hs.dir.Write("HOLIDAYS.DAT", kHolidays);
  }

  // The person's natal file and, unless told otherwise, the positions of
  // the period the natal file asks for (or of positionsMonth).
  void WritePerson(const std::string& base, bool positions = true, int positionsMonth = 7) {
    // The natal file asks for size B and July 2027 whatever positionsMonth says, which is why the
    // planners are called .B07. A positionsMonth of 6 therefore leaves a July natal file beside
    // June positions.
    const astro::NatalDetails details = Person(base, 'B', 7, 2027);
    const PlannerInputs inputs = Computed(details);
    hs.dir.Write(base + ".NAT", astro::WriteNatalFile(details, inputs.chart));
    if (!positions) return;
    astro::NatalDetails other = details;
    other.plannerMonth = positionsMonth;
    astro::PlannerPositions p = Computed(other).positions;
    p.baseName = base;
    hs.dir.Write(base + ".POS", astro::WritePositionsFile(p));
  }

  // The progress line that starts with a name, with the rows it goes on
  // in (they start under the text column), blanks at the breaks made one.
  std::string RowOf(const std::string& name) {
    // Screen rows come padded with blanks; without trimming, a row of blanks would pass the length
    // test below and be taken for a continuation.
    const auto trim = [](std::string t) {
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    // The first row that begins with the name wins, so a name that is the beginning of another
    // row's text can match the wrong one.
    for (int row = 1; row <= kRows; ++row) {
      std::string text = hs.screen().Text(row);
      if (text.compare(0, name.size(), name) != 0) continue;
      text = trim(text);
      // A continuation has ten blanks and then text; a shorter row or one with text in the first
      // ten columns ends the entry. The bottom row is left out, as the key prompt stands on row
      // 25.
      for (int next = row + 1; next < kRows; ++next) {
        const std::string more = trim(hs.screen().Text(next));
        if (more.size() <= 10 || more.compare(0, 10, std::string(10, ' ')) != 0) break;
        text += " " + more.substr(10);
      }
      return text;
    }
    // With no such row the result is empty, so a search in it fails the expectation instead of
    // stopping the test.
    return "";
  }

  // Scripts a single key for a single run, so it is called before that run and again before each
  // further run that will wait.
  void PressWhenAsked() {
    // After the wait has thrown away the keys typed ahead.
    const int discards = hs.script().Discards();
    // The count of discards is taken now and compared later: the blank is typed only once another
    // discard has happened and the prompt is showing. A key given sooner would be thrown away with
    // those typed ahead.
    hs.script().When([this, discards](const Console& c) {
      return hs.script().Discards() > discards &&
             c.Text(25).find("Press any key") != std::string::npos;
    });
    hs.script().Type(" ");
  }

  // An interpreter that stands in for the archiver: adds succeed, and the
  // listing shows what was added.
  void ArchiverThatWorks() {
    // A command without an output file is an add, and its last argument is the member's name. One
    // with an output file is a listing, so the file is written as the redirection would have done
    // it. Both return status 0.
    fake.onRun = [this](const Command& c) {
      if (c.outputFile.empty()) {
        added.push_back(c.arguments.back());
        return 0;
      }
      // The size 307840 is that of a whole planner file, 5920 records of 52 bytes.
      std::string listing = " Length  Method  Size  Name\r\n";
      for (const auto& name : added) listing += "  307840  Stored  307840  " + name + "\r\n";
      hs.dir.Write(c.outputFile, listing);
      return 0;
    };
  }

  HeadlessShell hs;
  RecordingCommandInterpreter fake;
  // Names gathered by the adds and replayed by the listing; nothing clears them between runs of
  // one test.
  std::vector<std::string> added;
};

// Five batch lines give five outcomes in the list's order, and a person who fails does not stop
// those after. The lines cover trailing blanks, lower case, a blank line, a missing natal file, a
// missing positions file and positions of the wrong month.
TEST_F(PlannerBuilder, PersonsThatCannotBeBuiltAreNamedAndSkipped) {
  WritePerson("SMITH");
  WritePerson("NOPOS", false);
  WritePerson("STALE", true, 6);
  hs.dir.Write("PLANNERS", "GHOST   \r\nsmith\r\nNOPOS\r\n \r\nSTALE\r\n");
  ArchiverThatWorks();
  PressWhenAsked();
  const BuildReport report = BuildPlanners(*hs.shell, fake);
  EXPECT_TRUE(hs.script().Finished());

  ASSERT_EQ(report.persons.size(), 5u);
  EXPECT_FALSE(report.persons[0].built);
  EXPECT_TRUE(report.persons[1].archived);
  EXPECT_FALSE(report.persons[2].built);
  EXPECT_FALSE(report.persons[3].built);
  EXPECT_FALSE(report.persons[4].built);
  // Each reason is looked for on the person's own row, with wrapped rows joined, so a message too
  // long for one row is still found whole. The blank line appears under the name (blank), and
  // smith under SMITH.
  EXPECT_NE(RowOf("GHOST").find("no natal file GHOST.NAT"), std::string::npos) << RowOf("GHOST");
  EXPECT_NE(RowOf("NOPOS").find("no positions file NOPOS.POS"), std::string::npos);
  EXPECT_NE(RowOf("(blank)").find("names nobody"), std::string::npos);
  // The message names the month the positions were made for, June, while the natal file asks for
  // July.
  EXPECT_NE(RowOf("STALE").find("June 2027"), std::string::npos) << RowOf("STALE");
  EXPECT_NE(RowOf("SMITH").find("SMITH.B07 built and added to PLANNERS.LZH."), std::string::npos)
      << RowOf("SMITH");

  // Only the person who could be built reaches the archiver: one add, then one listing sent to a
  // file to confirm the member is there.
  EXPECT_EQ(fake.Lines(), (std::vector<std::string>{"LHARC a PLANNERS SMITH.B07",
                                                    "LHARC PLANNERS SMITH.B07 > ZERERUZE.DIR"}));
  // Once the listing shows the member the loose planner is deleted, and the listing file goes too.
  EXPECT_FALSE(hs.dir.Exists("SMITH.B07"));
  EXPECT_FALSE(hs.dir.Exists("ZERERUZE.DIR"));
  for (const char* none : {"GHOST.B07", "NOPOS.B07", "STALE.B07"})
    EXPECT_FALSE(hs.dir.Exists(none));
}

// Positions computed before the natal file named its zone of use are not
// those of the zone's clock; positions at the fixed offset for want of
// that zone are (the planet-locations program said so when it made them).
TEST_F(PlannerBuilder, ThePositionsMustBeForTheNatalFilesZone) {
  astro::NatalDetails details = Person("ZONED", 'B', 7, 2027);
  // The zone does not alter what Computed returns: it works at the fixed UTC offset and caches by
  // month and year alone. The two zone fields of the positions are set by hand below for that
  // reason.
  details.useZone = "America/New_York";
  const PlannerInputs computed = Computed(details);
  hs.dir.Write("ZONED.NAT", astro::WriteNatalFile(details, computed.chart));
  astro::PlannerPositions p = computed.positions;
  p.baseName = "ZONED";
  // First case: the positions name no zone while the natal file does, so they are refused.
  p.useZone = "";
  hs.dir.Write("ZONED.POS", astro::WritePositionsFile(p));
  PlannerInputs inputs;
  std::string problem;
  EXPECT_FALSE(LoadPerson(hs.platform->files, "ZONED", inputs, problem));
  EXPECT_NE(problem.find("another place of use"), std::string::npos) << problem;
  p.useZone = "America/New_York";
  // Second case: the zone names agree and only followsZone is false. That is accepted, so the
  // match rests on the name and not on whether the clock followed the zone.
  p.followsZone = false;
  hs.dir.Write("ZONED.POS", astro::WritePositionsFile(p));
  EXPECT_TRUE(LoadPerson(hs.platform->files, "ZONED", inputs, problem)) << problem;
}

TEST_F(PlannerBuilder, PositionsOfAnEarlierBirthChartAreRefused) {
  WritePerson("SMITH");
  // The birth time corrected after the planet locations were computed.
  astro::NatalDetails details = Person("SMITH", 'B', 7, 2027);
  // The hour goes from 14 to 15 while SMITH.POS keeps the events of the old chart; period and
  // place still agree, so only the chart can give the mismatch away.
  details.birthHour += 1;
  astro::NatalChart chart;
  std::string error;
  // The chart is computed directly because Computed caches by month and year: it would hand back
  // the chart of the uncorrected hour, and the test would have nothing to find.
  ASSERT_TRUE(astro::ComputeNatalChart(details, chart, error)) << error;
  hs.dir.Write("SMITH.NAT", astro::WriteNatalFile(details, chart));
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  ArchiverThatWorks();
  PressWhenAsked();
  const BuildReport report = BuildPlanners(*hs.shell, fake);
  ASSERT_EQ(report.persons.size(), 1u);
  EXPECT_FALSE(report.persons[0].built);
  EXPECT_NE(RowOf("SMITH").find("SMITH.POS was computed for another birth chart"),
            std::string::npos)
      << RowOf("SMITH");
  EXPECT_FALSE(hs.dir.Exists("SMITH.B07"));
}

TEST_F(PlannerBuilder, AllBuiltReturnsWithoutWaiting) {
  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  // The other tests show LHARC and PLANNERS when these options are left alone; here both the
  // program and the archive's name must follow them.
  hs.shell->options.archiveMethod = "ZIP";
  hs.shell->options.archiveName = "MYPLANS";
  ArchiverThatWorks();
  const BuildReport report = BuildPlanners(*hs.shell, fake);  // a key wait would throw
  EXPECT_FALSE(report.NeedsAttention());
  EXPECT_EQ(fake.Lines().front(), "PKZIP -a MYPLANS SMITH.B07");
}

// Three ways to miss the archive: the add returns a failing status, the add claims success but the
// listing lacks the member, or the method's name is unknown. In each the planner counts as built
// but not archived.
TEST_F(PlannerBuilder, AFailedArchiveKeepsTheLooseFile) {
  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  struct Case {
    const char* method;
    int addStatus;
    const char* says;
  };
  for (const Case& c : {Case{"ARC", 1, "could not be added to PLANNERS.ARC"},
                        Case{"ZOO", 0, "PLANNERS.ZOO does not list it"},
                        Case{"lzh", 0, "\"lzh\" is not ARC, LZH, ZIP or ZOO"}}) {
    // The three bytes of an earlier planner must be overwritten; left as they were, they would
    // fail the size check of ExpectPlannerFile.
    hs.dir.Write("SMITH.B07", "old");
    hs.shell->options.archiveMethod = c.method;
    // Commands of the case before are dropped so that the last check of the loop speaks of this
    // case alone.
    fake.commands.clear();
    // Status 0 is returned for the listing without writing any listing file, so in the ZOO case
    // nothing confirms the member. The lambda holds a reference to c and is replaced on each pass.
    fake.onRun = [&c](const Command& command) {
      return command.outputFile.empty() ? c.addStatus : 0;
    };
    PressWhenAsked();
    const BuildReport report = BuildPlanners(*hs.shell, fake);
    ASSERT_EQ(report.persons.size(), 1u);
    EXPECT_TRUE(report.persons[0].built);
    EXPECT_FALSE(report.persons[0].archived);
    EXPECT_NE(RowOf("SMITH").find(c.says), std::string::npos) << RowOf("SMITH");
    EXPECT_NE(RowOf("SMITH").find("SMITH.B07 stays in the current directory"), std::string::npos);
    ExpectPlannerFile(hs.dir.Read("SMITH.B07"));
    // Method names are matched by case: lzh is not LZH, so no archiver is started at all.
    EXPECT_EQ(fake.commands.empty(), std::string(c.method) == "lzh");
  }
}

// SetUp writes no batch list, so the run has no persons to work through. It still waits for a key,
// so that the message can be read.
TEST_F(PlannerBuilder, NoBatchListIsSaidAndWaitedOn) {
  PressWhenAsked();
  const BuildReport report = BuildPlanners(*hs.shell, fake);
  EXPECT_FALSE(report.batchProblem.empty());
  EXPECT_NE(RowOf("PLANNERS").find("cannot be read"), std::string::npos);
  EXPECT_TRUE(fake.commands.empty());
}

TEST_F(PlannerBuilder, WithoutHolidaysFileThePlannerIsStillBuilt) {
  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  std::filesystem::remove(hs.dir.path() / "HOLIDAYS.DAT");
  ArchiverThatWorks();
  PressWhenAsked();
  const BuildReport report = BuildPlanners(*hs.shell, fake);
  EXPECT_TRUE(report.holidaysMissing);
  EXPECT_TRUE(hs.script().Finished());
  // This message belongs to no person, so its row begins in the text column. The ten leading
  // blanks are part of the prefix RowOf has to match.
  EXPECT_NE(RowOf("          HOLIDAYS.DAT cannot be read").find("without holidays"),
            std::string::npos);
  ASSERT_EQ(report.persons.size(), 1u);
  EXPECT_TRUE(report.persons[0].archived);
}

TEST_F(PlannerBuilder, HolidaysSavedByTheEditorStandOnTheirDays) {
  // In the shell's editor: a second line for Independence Day, Bastille Day
  // added after it, and the file saved.
  orbidex::test::HolidayScript editor(hs);
  // Keys are queued here and played only by Run, each group held until the editor is at the given
  // position. A change to the editor's layout means changing these positions.
  editor.EditingAt(5, 9).Keys({KeyEnter});
  editor.EditingAt(9, 11).Keys({KeyEnter});
  editor.EditingAt(13, 11).Text("Fireworks").Keys({KeyEnter});
  editor.EditingAt(5, 9).Keys({KeyCtrlEnd}).Text("270714").Keys({KeyEnter});
  editor.EditingAt(9, 11).Text("Bastille Day").Keys({KeyEnter});
  editor.EditingAt(13, 11).Text("Paris").Keys({KeyF3});
  editor.AfterDiscard().Keys({KeyEnter});
  editor.Run([this] { HolidayEditor(*hs.shell); });
  // The two text lines of a holiday are joined by a slash, and the closing 999999 line stays last
  // after the insertion.
  ASSERT_EQ(hs.dir.Read("HOLIDAYS.DAT"),
            "270704,Independence Day/Fireworks\r\n270714,Bastille Day/Paris\r\n999999,null\r\n");

  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  // The archive refuses the planner, so it stays beside it to be read.
  fake.onRun = [](const Command& c) { return c.outputFile.empty() ? 1 : 0; };
  PressWhenAsked();
  const BuildReport report = BuildPlanners(*hs.shell, fake);
  ASSERT_EQ(report.persons.size(), 1u);
  ASSERT_TRUE(report.persons[0].built) << report.persons[0].message;
  const std::string bytes = hs.dir.Read("SMITH.B07");
  ExpectPlannerFile(bytes);

  const std::vector<PageSpec> plan = PlanPages(PeriodOf(7, 2027));
  // Pages lie in the file in the order of the plan, without a header, so page i begins at i times
  // the page size. Cutting out one day's page proves the holiday stands on that day and not merely
  // somewhere in the planner.
  const auto dayPage = [&](int day) {
    constexpr std::size_t kPageBytes =
        static_cast<std::size_t>(kPlannerPageLines) * kPlannerRecordBytes;
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].kind == PageKind::kDay && plan[i].date == CivilDate{2027, 7, day})
        return bytes.substr(i * kPageBytes, kPageBytes);
    ADD_FAILURE() << "no page for 2027-07-" << day;
    return std::string();
  };
  // The first text line is marked with a star and the second is indented by two blanks beneath it.
  EXPECT_NE(dayPage(4).find("* Independence Day"), std::string::npos);
  EXPECT_NE(dayPage(4).find("  Fireworks"), std::string::npos);
  EXPECT_NE(dayPage(14).find("* Bastille Day"), std::string::npos);
  EXPECT_NE(dayPage(14).find("  Paris"), std::string::npos);
  // The days on either side of each holiday catch a date that slipped by one.
  for (int day : {3, 5, 13, 15}) {
    EXPECT_EQ(dayPage(day).find("Independence"), std::string::npos) << day;
    EXPECT_EQ(dayPage(day).find("Bastille"), std::string::npos) << day;
  }
  // The calendar file beside the natal file has them on their days too.
  const std::string ics = hs.dir.Read("SMITH.ICS");
  // DTEND in iCalendar is exclusive, so a whole-day event on the 14th ends on the 15th.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20270714\r\nDTEND;VALUE=DATE:20270715\r\n"
                     "SUMMARY:Bastille Day\r\nDESCRIPTION:Paris\r\n"),
            std::string::npos)
      << ics;
}

// Archiving with the host tools, then listing and extracting as the shell
// does.
// Archiving with the host tools (ZOO with our own archives, as no zoo is
// installed), then listing and extracting as the shell does.
class RealArchive : public PlannerBuilder, public ::testing::WithParamInterface<const char*> {};

// Programs the host must have, or the test is skipped. ZIP needs one program to write and another
// to read. ZOO falls through to the empty list, so its tests are not skipped for want of a tool.
std::vector<std::string> ToolsOf(const std::string& method) {
  if (method == "ZIP") return {"zip", "unzip"};
  if (method == "LZH") return {"lha"};
  if (method == "ARC") return {"arc"};
  return {};
}

TEST_P(RealArchive, ThePlannerIsInTheArchiveAndNotBesideIt) {
  const std::string method = GetParam();
  for (const auto& tool : ToolsOf(method))
    if (!orbidex::test::HostHasTool(tool)) GTEST_SKIP() << tool << " is not installed";

  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  hs.shell->options.archiveMethod = method;
  std::vector<std::string> toolOutput;
  LinuxCommandInterpreter interpreter(
      hs.platform->files, [&toolOutput](std::string_view l) { toolOutput.emplace_back(l); });
  const BuildReport report = BuildPlanners(*hs.shell, interpreter, &toolOutput);
  ASSERT_EQ(report.persons.size(), 1u);
  ASSERT_TRUE(report.persons[0].archived) << report.persons[0].message;
  EXPECT_FALSE(hs.platform->files.Exists("SMITH.B07"));
  const auto m = ArchiveMethodNamed(method);
  EXPECT_TRUE(hs.platform->files.Exists(ArchiveFileName(*m, "PLANNERS")));

  // A second run replaces the member rather than adding another.
  BuildPlanners(*hs.shell, interpreter, &toolOutput);

  // The archive is read through the archiver class itself and not through the build, so the
  // build's own report is not what proves the member is there.
  HostArchivers archivers(hs.platform->files, {HostCommandSettings().searchPath}, nullptr);
  std::string listing;
  ASSERT_EQ(archivers.ListArchive(*m, "PLANNERS", "*.*",
                                  [&listing](std::string_view l) { listing.append(l) += "\n"; }),
            0);
  EXPECT_TRUE(ListingShowsPlanner(listing, "SMITH.B07")) << listing;
  std::size_t members = 0;
  // Counts the lines that show the planner. The step to the next line relies on each one ending in
  // a line feed, which the callback above adds; without it end would be npos and start would wrap
  // round to 0.
  for (std::size_t start = 0; start < listing.size();) {
    const std::size_t end = listing.find('\n', start);
    members += ListingShowsPlanner(listing.substr(start, end - start), "SMITH.B07") ? 1 : 0;
    start = end + 1;
  }
  EXPECT_EQ(members, 1u) << listing;
  // The calendar file stays beside the natal file, out of the archive.
  EXPECT_TRUE(hs.platform->files.Exists("SMITH.ICS"));
  EXPECT_EQ(listing.find(".ICS"), std::string::npos) << listing;

  // The loose file was removed by the build, so what is read next can only be the archived member,
  // here the one left by the second run.
  ASSERT_EQ(archivers.ExtractFromArchive(*m, "PLANNERS", "SMITH.B07"), 0);
  const std::string bytes = hs.dir.Read("SMITH.B07");
  ExpectPlannerFile(bytes);
  PlannerInputs inputs;
  std::string problem;
  ASSERT_TRUE(LoadPerson(hs.platform->files, "SMITH", inputs, problem)) << problem;
  inputs.holidays = HolidaysInPeriod(ReadHolidayLines(kHolidays), PeriodOf(7, 2027));
  // The same files and holidays are turned into pages afresh; equal bytes mean the member went
  // through archiving and extraction unchanged.
  EXPECT_EQ(bytes, PlannerFileBytes(BuildPlannerPages(inputs)));
}

INSTANTIATE_TEST_SUITE_P(Methods, RealArchive, ::testing::Values("ZIP", "LZH", "ARC", "ZOO"));

// A broken archive costs nothing: the planner stays beside it and the
// archive as it was; the methods we write ourselves behave alike.
class OwnArchive : public RealArchive {};

TEST_P(OwnArchive, ABrokenArchiveKeepsThePlannerBesideIt) {
  const std::string method = GetParam();
  for (const auto& tool : ToolsOf(method))
    if (!orbidex::test::HostHasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  hs.shell->options.archiveMethod = method;
  const auto m = *ArchiveMethodNamed(method);
  const std::string archive = ArchiveFileName(m, "PLANNERS");
  HostArchivers archivers(hs.platform->files, {HostCommandSettings().searchPath}, nullptr);
  WritePerson("SMITH");
  hs.dir.Write("PLANNERS", "SMITH\r\n");
  std::vector<std::string> fiveHundred;
  // Names run from N1000.NAT to N1499.NAT, so all have the same length and the last is known.
  // N1499.NAT later shows that the old members outlived the add.
  for (int i = 0; i < 500; ++i) {
    fiveHundred.push_back("N" + std::to_string(1000 + i) + ".NAT");
    hs.dir.Write(fiveHundred.back(), "natal");
  }
  ASSERT_EQ(archivers.AddToArchive(m, "FULL", fiveHundred), 0);
  const std::string full = hs.dir.Read(ArchiveFileName(m, "FULL"));
  ASSERT_EQ(archivers.AddToArchive(m, "ONE", {"N1000.NAT", "N1001.NAT"}), 0);
  const std::string one = hs.dir.Read(ArchiveFileName(m, "ONE"));

  struct Case {
    const char* what;
    std::string bytes;  // none: a directory of the archive's name
    bool archived;
  };
  // An empty file counts as a new archive and takes the planner. The cut archive lacks its last 60
  // bytes, and the directory has no bytes to compare afterwards.
  const Case cases[] = {
      {"corrupt", "a text file where the archive should be\r\n", false},
      {"truncated", one.substr(0, one.size() - 60), false},
      {"empty", "", true},
      {"a directory", {}, false},
      {"500 members", full, true},
  };
  LinuxCommandInterpreter interpreter(hs.platform->files, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case may have left a directory under this name, which has to go before a file
    // can be written there.
    std::filesystem::remove_all(hs.dir.path() / archive);
    if (std::string(c.what) == "a directory")
      std::filesystem::create_directory(hs.dir.path() / archive);
    else
      hs.dir.Write(archive, c.bytes);
    // An older loose planner must not survive either way: success deletes it, failure replaces it
    // with the new one.
    hs.dir.Write("SMITH.B07", "an older planner");
    // Only a failing case ends in a key wait, so only there is a key scripted.
    if (!c.archived) PressWhenAsked();
    const BuildReport report = BuildPlanners(*hs.shell, interpreter);
    ASSERT_EQ(report.persons.size(), 1u);
    EXPECT_EQ(report.persons[0].archived, c.archived) << report.persons[0].message;
    EXPECT_EQ(hs.dir.Exists("SMITH.B07"), !c.archived);
    if (c.archived) {
      std::string listing;
      ASSERT_EQ(
          archivers.ListArchive(m, "PLANNERS", "*.*",
                                [&listing](std::string_view l) { listing.append(l) += "\n"; }),
          0);
      EXPECT_TRUE(ListingShowsPlanner(listing, "SMITH.B07"));
      // Bytes are present among the succeeding cases only for the 500 members, so the last of
      // those must be listed there and absent from the archive that began empty.
      EXPECT_EQ(listing.find("N1499.NAT") != std::string::npos, !c.bytes.empty());
    } else {
      EXPECT_NE(RowOf("SMITH").find("could not be added to " + archive), std::string::npos)
          << RowOf("SMITH");
      ExpectPlannerFile(hs.dir.Read("SMITH.B07"));
      if (!c.bytes.empty()) {
        EXPECT_EQ(hs.dir.Read(archive), c.bytes);
      }
    }
  }
}

// Two runs in one directory at once. The first has read the archive and
// holds off replacing it until the second is seen waiting for it (or, were
// there no lock, has added its own planner); both planners end in it.
TEST_P(OwnArchive, TwoRunsAtOnceBothLandInTheArchive) {
  const std::string method = GetParam();
  for (const auto& tool : ToolsOf(method))
    if (!orbidex::test::HostHasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (method == "ZOO" && orbidex::test::HostHasTool("zoo")) GTEST_SKIP() << "zoo writes ZOO";
  const auto m = *ArchiveMethodNamed(method);
  hs.shell->options.archiveMethod = method;
  WritePerson("SMITH");
  WritePerson("JONES");
  // The second run has its own shell and screen but works on the first one's directory, so the two
  // meet only in the files.
  HeadlessShell second;
  second.files = DosFiles(hs.dir.str());
  second.StartLikeTheShell();
  second.shell->options.archiveMethod = method;

  // The mutex guards the two flags, which both threads touch. The outcome jones needs no guard, as
  // it is read only after the join.
  std::mutex mutex;
  std::condition_variable changed;
  bool secondWaits = false;
  bool secondDone = false;
  PersonOutcome jones;
  std::thread secondRun;
  LinuxCommandInterpreter firstArchiver(hs.platform->files, nullptr);
  LinuxCommandInterpreter secondArchiver(second.files, nullptr);
  // Called within the first run, when its archive is ready to replace the old one. The second run
  // is started here so that it surely comes in between.
  firstArchiver.archivers().SetBeforeReplace([&] {
    secondRun = std::thread([&] {
      // The callback tells that the second run has found the archive taken; it is what lets the
      // first go on.
      const LockWait wait{kLockWaitLimit, [&] {
                            std::lock_guard<std::mutex> hold(mutex);
                            secondWaits = true;
                            changed.notify_all();
                          }};
      jones = BuildPerson(*second.shell, secondArchiver, {}, "JONES", nullptr, wait);
      std::lock_guard<std::mutex> hold(mutex);
      secondDone = true;
      changed.notify_all();
    });
    std::unique_lock<std::mutex> hold(mutex);
    // The wait gives up the mutex so that the other thread can set its flags. It must not join
    // that thread: the second run is waiting for this one to finish, and neither would end. The 60
    // seconds bound the wait if neither flag is set.
    changed.wait_for(hold, std::chrono::seconds(60), [&] { return secondWaits || secondDone; });
  });
  const PersonOutcome smith = BuildPerson(*hs.shell, firstArchiver, {}, "SMITH");
  // Fails if the hook never ran, in which case no second run was started.
  ASSERT_TRUE(secondRun.joinable());
  secondRun.join();

  EXPECT_TRUE(secondWaits);
  EXPECT_TRUE(smith.archived) << smith.message;
  EXPECT_TRUE(jones.archived) << jones.message;
  // The notice may stand on any row of the second run's screen, so all rows are searched.
  bool told = false;
  for (int row = 1; row <= kRows; ++row)
    told |= second.screen().Text(row).find("waiting: another run is writing " +
                                           ArchiveFileName(m, "PLANNERS")) != std::string::npos;
  EXPECT_TRUE(told);
  HostArchivers archivers(hs.platform->files, {HostCommandSettings().searchPath}, nullptr);
  std::string listing;
  ASSERT_EQ(archivers.ListArchive(m, "PLANNERS", "*.*",
                                  [&listing](std::string_view l) { listing.append(l) += "\n"; }),
            0);
  EXPECT_TRUE(ListingShowsPlanner(listing, "SMITH.B07")) << listing;
  EXPECT_TRUE(ListingShowsPlanner(listing, "JONES.B07")) << listing;
  EXPECT_FALSE(hs.dir.Exists("SMITH.B07"));
  EXPECT_FALSE(hs.dir.Exists("JONES.B07"));
}

// A run that another keeps waiting past the limit builds nothing and says
// why; the archive stays as it was.
TEST_P(OwnArchive, ARunKeptWaitingPastTheLimitSaysSo) {
  const std::string method = GetParam();
  for (const auto& tool : ToolsOf(method))
    if (!orbidex::test::HostHasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const auto m = *ArchiveMethodNamed(method);
  const std::string archive = ArchiveFileName(m, "PLANNERS");
  hs.shell->options.archiveMethod = method;
  WritePerson("SMITH");
  hs.dir.Write(archive, "");
  // Holds the archive as another run would until reset, which comes after BuildPerson has given
  // up.
  std::optional<orbidex::test::OtherRunLock> other((hs.dir.path() / archive).string());
  ASSERT_TRUE(other->held());
  LinuxCommandInterpreter interpreter(hs.platform->files, nullptr);
  // One second replaces the usual limit to keep the test short; no callback is needed, since
  // nobody has to learn of the waiting.
  const PersonOutcome smith =
      BuildPerson(*hs.shell, interpreter, {}, "SMITH", nullptr, {std::chrono::seconds(1), {}});
  other.reset();
  // Unlike a failed add, which leaves a built planner in the directory, a lock not obtained means
  // that no planner is made.
  EXPECT_FALSE(smith.built);
  EXPECT_EQ(smith.message, "SMITH.B07 is not built: " + archive +
                               " stayed in use by another run for 1 second: try again later.");
  EXPECT_FALSE(hs.dir.Exists("SMITH.B07"));
  EXPECT_EQ(hs.dir.Read(archive), "");
}

// The broken archive and locking tests run only for these two methods; LZH is still skipped where
// lha is missing.
INSTANTIATE_TEST_SUITE_P(Methods, OwnArchive, ::testing::Values("LZH", "ZOO"));

// Lines may end in CR LF, LF or nothing. A line of blanks stays as an empty name, so it keeps its
// place in the report, and the letters' case is left alone.
TEST(ReadBatchList, LinesWithoutTheirBlanks) {
  EXPECT_EQ(ReadBatchList("SMITH   \r\n \r\njones\nLAST"),
            (std::vector<std::string>{"SMITH", "", "jones", "LAST"}));
  EXPECT_TRUE(ReadBatchList("").empty());
  // The byte 1A ends the list, as in DOS text files, so B is not read. The literal is split
  // because B is a hex digit and would otherwise be taken into the escape.
  EXPECT_EQ(ReadBatchList("A\r\n\x1A"
                          "B\r\n"),
            (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace orbidex::zereruze
