// HOLIDAYS.DAT read into the editor's table, sorted and written back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "holiday_test_kit.h"
#include "holidays/holiday_loading.h"
#include "holidays/holiday_saving.h"
#include "holidays/holiday_table.h"
#include "platform/errors.h"
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/keys.h"
#include "support/file_faults.h"

namespace orbidex {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::HeadlessShell;
using test::HolidayScript;

// Copies the entries in use. The slots from count on, the blank slot among them, stay out, so the
// result compares directly with an expected list.
std::vector<HolidayEntry> Entries(const HolidayTable& table) {
  return {table.slots.begin(), table.slots.begin() + table.count};
}

// Lines "270101,Entry 1" ... with CR LF.
std::string NumberedEntries(int count) {
  // The end marker is left to the caller. The dates lie after the test clock's year 2026, so
  // loading them raises no question.
  std::string file;
  for (int i = 1; i <= count; ++i) file += "270101,Entry " + std::to_string(i) + "\r\n";
  return file;
}

// The row's text from a column up to its last non-blank.
std::string Trimmed(const Console& screen, int row, int column = 1) {
  std::string text = screen.Text(row, column, kColumns - column + 1);
  // In a blank row nothing is found and npos plus one wraps to 0, so the whole text goes and the
  // result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int RowsContaining(const Console& screen, const std::string& text) {
  int rows = 0;
  for (int row = 1; row <= kRows; ++row) rows += screen.Text(row).find(text) != std::string::npos;
  return rows;
}

// What the TroubleBox says, its sentence joined across rows 9 and 10.
std::string TroubleSentence(const Console& screen) {
  // Nothing is put between the rows, so the spacing is that of the screen; the blanks at the end
  // are cut.
  std::string text = screen.Text(9, 2, kColumns - 1) + screen.Text(10);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

constexpr std::string_view kPurgePrompt = "Do you want these deleted?  (y/n) ==> ";

// Keys for the question about past years, once it waits for them.
void AnswerPurge(HolidayScript& script, const std::string& answer) {
  script
      .When("the question about past years",
            [](const Console& c) {
              // The prompt has 38 characters, so the cursor must wait in column 39 right behind
              // it. The row is left open because the question can come more than once, each time
              // lower; an answered question that is still on screen does not match once the cursor
              // has moved on.
              return c.CursorVisible() && c.Column() == static_cast<int>(kPurgePrompt.size()) + 1 &&
                     c.Text(c.Row(), 1, static_cast<int>(kPurgePrompt.size())) == kPurgePrompt;
            })
      .Text(answer)
      .Keys({KeyEnter});
}

// Loading and saving run under a script: a test queues the keys first and then calls Load or Save,
// both of which return when the function under test does. A test can call them several times, with
// the screen and the files carried over from one call to the next.
class HolidayFile : public ::testing::Test {
 protected:
  void SetUp() override { hs.StartLikeTheShell(); }

  // Replaces HOLIDAYS.DAT before loading, so a test that needs the file absent or changed by
  // others must do that outside this call. The result is empty when nothing could be loaded.
  std::optional<HolidayTable> Load(const std::string& bytes) {
    hs.dir.Write("HOLIDAYS.DAT", bytes);
    std::optional<HolidayTable> table;
    script.Run([&] { table = LoadHolidayTable(*hs.shell); });
    return table;
  }

  bool Save(HolidayTable& table) {
    bool saved = false;
    script.Run([&] { saved = SaveHolidayTable(*hs.shell, table); });
    return saved;
  }

  // COPY done for real, as the shell's own interpreter does it.
  void CopyForReal() {
    // Unless a test calls this, COPY is only recorded and reported with the status set in
    // hs.commands, and no backup is made.
    hs.commands.onRun = [this](const Command& c) { return interpreter.Run(c); };
  }

  HeadlessShell hs;
  HolidayScript script{hs};
  LinuxCommandInterpreter interpreter{hs.platform->files, ConsoleOutput(hs.screen())};
};

TEST_F(HolidayFile, WithoutTheFileTheTroubleBoxSaysSoAndNothingIsCreated) {
  script.Shows(25, 62, " Press ENTER to go ").Keys({KeyEnter});
  std::optional<HolidayTable> table;
  // Load is not used here, since it would create the very file that has to be missing.
  script.Run([&] { table = LoadHolidayTable(*hs.shell); });
  EXPECT_FALSE(table);
  EXPECT_EQ(TroubleSentence(hs.screen()),
            "I tried to update HOLIDAYS.DAT holidays file, but it didn't work!");
  EXPECT_FALSE(hs.dir.Exists("HOLIDAYS.DAT"));
  EXPECT_EQ(hs.shell->state.MenuOnScreen, -1);
}

TEST_F(HolidayFile, LinesLoadIntoEntries) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<HolidayEntry> entries;
    int dots;
  };
  // A dot stands for each line that is not blank, the end marker included: `lines after the end
  // marker` has two entries and three dots. The marker does not end the reading, byte 26 does. A
  // line without a comma keeps its whole text as a title, unless it is the marker's date.
  const std::vector<Case> cases = {
      {"only the end marker", "999999,null\r\n", {}, 1},
      {"an empty file", "", {}, 0},
      {"one entry",
       "270704,Independence Day\r\n999999,null\r\n",
       {{"270704", "Independence Day", ""}},
       2},
      {"two slashes split at the first",
       "270509,Mother's Day/Ann/Bo\r\n",
       {{"270509", "Mother's Day", "Ann/Bo"}},
       1},
      {"a longer second part comes first",
       "271225,Xmas/Christmas Day\r\n",
       {{"271225", "Christmas Day", "Xmas"}},
       1},
      {"commas belong to the title",
       "270101,Smith, Ann/b-day\r\n",
       {{"270101", "Smith, Ann", "b-day"}},
       1},
      {"lines after the end marker",
       "270101,A\r\n999999,null\r\n270102,B\r\n",
       {{"270101", "A", ""}, {"270102", "B", ""}},
       3},
      {"a line without a comma is a title without a date",
       "270101 New Year\r\n  Party/Games\r\n",
       {{"", "270101 New Year", ""}, {"", "Party", "Games"}},
       2},
      {"an end marker without a title", "999999\r\n270101,A\r\n", {{"270101", "A", ""}}, 2},
      {"lines ending in LF, the last without an end",
       "270101,A\n270102,B",
       {{"270101", "A", ""}, {"270102", "B", ""}},
       2},
      {"blank lines are skipped", "\r\n   \r\n270101,A\r\n\t\r\n", {{"270101", "A", ""}}, 1},
      {"a file ending in byte 26", "270101,A\r\n999999,null\r\n\x1A", {{"270101", "A", ""}}, 2},
      {"byte 26 ends the file inside a line",
       "270101,A\r\n270102,B\x1A"
       "junk\r\n270103,C\r\n",
       {{"270101", "A", ""}, {"270102", "B", ""}},
       2},
      {"a lone CR is text", "270101,A\rB\r\n", {{"270101", "A\rB", ""}}, 1},
      {"blanks before a quoted date", "  \"270101\",A\r\n", {{"270101", "A", ""}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<HolidayTable> table = Load(c.file);
    ASSERT_TRUE(table);
    EXPECT_EQ(Entries(*table), c.entries);
    // The editor starts on the last entry: index count - 1, or 0, the blank slot, when there is
    // none.
    EXPECT_EQ(table->current, c.entries.empty() ? 0 : static_cast<int>(c.entries.size()) - 1);
    EXPECT_EQ(table->leftOut, 0);
    // The heading has 27 characters. One cell more than the expected dots is read, and its blank
    // shows that no further dot follows.
    EXPECT_EQ(
        hs.screen().Text(14, 1, 27 + c.dots + 1),
        "Reading HOLIDAYS.DAT file. " + std::string(static_cast<std::size_t>(c.dots), '.') + " ");
    EXPECT_EQ(hs.ColoursAt(14, 1), "0/2");
    EXPECT_EQ(hs.ColoursAt(1, 1), "0/2");
  }
}

TEST_F(HolidayFile, NineHundredAndNinetyNineEntriesFitWithoutAWord) {
  // Exactly as many as the table holds. No key is queued, so the load must get by without a notice
  // that waits for one.
  const std::optional<HolidayTable> table = Load(NumberedEntries(999) + "999999,null\r\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->count, 999);
  EXPECT_EQ(table->current, 998);
  EXPECT_EQ(table->slots[998].line1, "Entry 999");
  EXPECT_EQ(table->leftOut, 0);
}

TEST_F(HolidayFile, EntriesBeyondTheTableAreCountedSaidAndMentionedBeforeASave) {
  script.AfterDiscard().Keys({" "});
  std::optional<HolidayTable> table = Load(NumberedEntries(1200) + "999999,null\r\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->count, 999);
  EXPECT_EQ(table->slots[998].line1, "Entry 999");
  EXPECT_EQ(table->leftOut, 201);
  EXPECT_EQ(
      RowsContaining(hs.screen(), "HOLIDAYS.DAT has more dates than the editor can hold (999)."),
      1);
  EXPECT_EQ(RowsContaining(hs.screen(), "The last 201 dates in the file are left out"), 1);

  // ESC refuses the save, but the dialogue has been drawn by then and its remark can be read from
  // the screen.
  script.AfterDiscard().Keys({KeyEsc});
  EXPECT_FALSE(Save(*table));
  EXPECT_EQ(Trimmed(hs.screen(), 4),
            " (The 201 dates left out when the file was read will not be written.)");
}

TEST_F(HolidayFile, DatesOfPastYearsAreOfferedForDeletion) {
  // The headless clock says 20 December 2026.
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> answers;
    std::vector<std::string> datesKept;
  };
  // The question comes at the first line of a past year. Both `y` and `Y` drop that line and the
  // older ones directly after it, up to a line that is not older. They differ later on: `Y` asks
  // again at the next older line, while `y` lets it stay, as `n` does. Two-digit years turn over
  // at 70, so 700101 is 1970 and past, but 690101 is 2069 and kept.
  const std::vector<Case> cases = {
      {"y drops the older lines",
       "240101,a\r\n250101,b\r\n260101,c\r\n999999,null\r\n",
       {"y"},
       {"260101"}},
      {"n keeps them and is not asked again",
       "240101,a\r\n260101,c\r\n250101,d\r\n",
       {"n"},
       {"240101", "260101", "250101"}},
      {"y is not asked again: a later older line stays",
       "240101,a\r\n260101,c\r\n250101,d\r\n",
       {"y"},
       {"260101", "250101"}},
      {"Y asks again at a later older line",
       "240101,a\r\n260101,c\r\n250101,d\r\n",
       {"Y", "Y"},
       {"260101"}},
      {"years of the last century are past, 2069 is not",
       "991231,Old\r\n000101,Y2K\r\n700101,Seventy\r\n690101,Future\r\n",
       {"y"},
       {"690101"}},
      {"dropping runs to the end of the file", "240101,a\r\n250101,b\r\n", {"y"}, {}},
      {"the end marker is never dropped and stops it",
       "250101,a\r\n999999,null\r\n260102,b\r\n250102,c\r\n",
       {"Y", "n"},
       {"260102", "250102"}},
      {"this year's dates are not asked about",
       "260101,a\r\n261231,b\r\n",
       {},
       {"260101", "261231"}},
      {"a date without year digits is not asked about", ",a\r\nab0101,b\r\n", {}, {"", "ab0101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& answer : c.answers) AnswerPurge(script, answer);
    const std::optional<HolidayTable> table = Load(c.file);
    ASSERT_TRUE(table);
    std::vector<std::string> dates;
    for (const HolidayEntry& e : Entries(*table)) dates.push_back(e.date);
    EXPECT_EQ(dates, c.datesKept);
    // Each question stays on the screen in a row of its own, so counting the rows counts the
    // questions.
    EXPECT_EQ(
        RowsContaining(hs.screen(), "The holidays file contains dates for years prior to 2026."),
        static_cast<int>(c.answers.size()));
  }
}

TEST_F(HolidayFile, TheQuestionFollowsTheDotsAndTheDroppedLinesGetNone) {
  AnswerPurge(script, "y");
  const std::optional<HolidayTable> table =
      Load("270101,a\r\n250101,b\r\n250102,c\r\n270102,d\r\n270103,e\r\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->count, 3);
  EXPECT_EQ(Trimmed(hs.screen(), 14), "Reading HOLIDAYS.DAT file. ..");
  EXPECT_EQ(Trimmed(hs.screen(), 15), "");
  EXPECT_EQ(Trimmed(hs.screen(), 16), "The holidays file contains dates for years prior to 2026.");
  EXPECT_EQ(Trimmed(hs.screen(), 17), "Do you want these deleted?  (y/n) ==> y");
  // b's pass showed its dot; c was dropped and d taken in that same pass.
  EXPECT_EQ(Trimmed(hs.screen(), 18), ".");
}

TEST_F(HolidayFile, AnyBytesLoadAndSaveBackWhatTheyHold) {
  std::string bytes;
  unsigned state = 11;
  for (int i = 0; i < 30000; ++i) {
    state = state * 1103515245u + 12345u;
    const char c = static_cast<char>((state >> 16) & 0xFF);
    bytes += c == '\x1A' ? '\n' : c;  // byte 26 would end the file early
  }
  // One long line without an end: the file layer keeps its first 64 KB.
  bytes += "\n" + std::string(100000, 'x');
  std::optional<HolidayTable> table = Load(bytes);
  ASSERT_TRUE(table);
  ASSERT_GT(table->count, 0);
  for (const HolidayEntry& e : Entries(*table)) EXPECT_GE(e.line1.size(), e.line2.size());
  // The line of 100000 characters is cut to 65536 and is the last entry of the table.
  EXPECT_EQ(table->slots[static_cast<std::size_t>(table->count - 1)].line1.size(), 65536u);

  script.AfterDiscard().Keys({KeyEnter});
  ASSERT_TRUE(Save(*table));
  const std::string saved = hs.dir.Read("HOLIDAYS.DAT");
  std::size_t at = 0;
  for (const HolidayEntry& e : Entries(*table)) {
    if (e.line1.empty()) continue;
    at = saved.find(e.date + "," + e.line1, at);
    ASSERT_NE(at, std::string::npos) << "an entry of the file went missing";
  }
}

TEST_F(HolidayFile, SortingOrdersByTheRealDateAndKeepsEqualDatesInOrder) {
  HolidayTable table;
  const std::vector<HolidayEntry> unsorted = {
      {"270101", "A", ""}, {"991231", "B", ""}, {"000101", "C", ""}, {"ab", "G", ""},
      {"270101", "D", ""}, {"261225", "E", ""}, {"", "F", ""},
  };
  for (const HolidayEntry& e : unsorted) table.slots[static_cast<std::size_t>(table.count++)] = e;
  table.current = 2;
  SortHolidayTable(*hs.shell, table);
  std::string order;
  for (const HolidayEntry& e : Entries(table)) order += e.line1;
  // No date comes first, then 1999, 2000, 2026 and the two of 2027 with A still before D; text
  // that is no date comes last. Compared as text, 991231 would have come after 270101.
  EXPECT_EQ(order, "FBCEADG");
  EXPECT_EQ(table.current, 2);
  EXPECT_EQ(table.slots[7], HolidayEntry{});  // the blank slot is left alone
  EXPECT_EQ(hs.screen().Text(25), "working..." + std::string(70, ' '));

  for (int count : {0, 1}) {
    HolidayTable small;
    small.count = static_cast<std::int16_t>(count);
    small.slots[0] = {"270101", "only", ""};
    SortHolidayTable(*hs.shell, small);
    EXPECT_EQ(small.slots[0].line1, "only");
  }
}

TEST_F(HolidayFile, EntriesAreWrittenByTheirLines) {
  HolidayTable table;
  const std::vector<HolidayEntry> entries = {
      {"270101", "New Year  ", "  "}, {"270102", "", "Second only"}, {"270103", "First", "Second "},
      {"270104", "   ", ""},          {" 27x", "As held", ""},       {"", "No date", ""},
  };
  for (const HolidayEntry& e : entries) table.slots[static_cast<std::size_t>(table.count++)] = e;
  EXPECT_EQ(HolidayFileText(table),
            "270101,New Year\r\n"
            "270102,Second only\r\n"
            "270103,First/Second\r\n"
            " 27x,As held\r\n"
            ",No date\r\n"
            "999999,null\r\n");
  EXPECT_EQ(table.slots[0], (HolidayEntry{"270101", "New Year", ""}));  // kept trimmed
  EXPECT_EQ(table.slots[3], (HolidayEntry{"270104", "", ""}));
}

TEST_F(HolidayFile, ASavedFileLoadsBackAsItWasSaved) {
  // The lines need work on the way in: a longer second part, a missing comma, a marker in the
  // middle, an empty first part. After one save they are in their final form, so loading the
  // result gives the same entries.
  const std::string file =
      "271225,Xmas/Christmas Day\r\n"
      "270101 New Year\r\n"
      "270704,Independence Day/Fireworks\r\n"
      "999999,null\r\n"
      "270509,Mother's Day/Ann/Bo\r\n"
      "270102,/Only the second\r\n"
      "\x1A";
  std::optional<HolidayTable> table = Load(file);
  ASSERT_TRUE(table);
  SortHolidayTable(*hs.shell, *table);
  script.AfterDiscard().Keys({KeyEnter});
  ASSERT_TRUE(Save(*table));
  const std::string saved =
      ",270101 New Year\r\n"
      "270102,Only the second\r\n"
      "270509,Mother's Day/Ann/Bo\r\n"
      "270704,Independence Day/Fireworks\r\n"
      "271225,Christmas Day/Xmas\r\n"
      "999999,null\r\n";
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), saved);

  std::optional<HolidayTable> again = Load(saved);
  ASSERT_TRUE(again);
  EXPECT_EQ(Entries(*again), Entries(*table));
}

TEST_F(HolidayFile, TheSaveDialogueCopiesTheOldFileThenWritesTheNew) {
  CopyForReal();
  const std::string old = "270101,Old\r\n999999,null\r\n";
  hs.dir.Write("HOLIDAYS.BAK", "older\r\n");
  std::optional<HolidayTable> table = Load(old);
  ASSERT_TRUE(table);
  table->slots[0].line1 = "New";
  table->slots[1] = {"270102", "Second", ""};
  table->count = 2;

  // The first two keys are neither yes nor no here; the dialogue waits on for ENTER or ESC.
  script.AfterDiscard().Keys({"y", KeyF1, KeyEnter});
  hs.speaker.tones.clear();
  EXPECT_TRUE(Save(*table));
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.BAK"), old);
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), "270101,New\r\n270102,Second\r\n999999,null\r\n");
  const Console& screen = hs.screen();
  EXPECT_EQ(Trimmed(screen, 1), "");
  EXPECT_EQ(Trimmed(screen, 2),
            "To save your changes to HOLIDAYS.DAT, press ENTER (else press ESC).");
  EXPECT_EQ(Trimmed(screen, 3),
            " (The old HOLIDAYS.DAT file will be copied to file HOLIDAYS.BAK.)");
  EXPECT_EQ(Trimmed(screen, 6), "        1 file(s) copied");
  EXPECT_EQ(Trimmed(screen, 8), "Writing HOLIDAYS.DAT file ..");
  EXPECT_EQ(hs.ColoursAt(6, 1), "0/2");
  const std::vector<test::RecordedTone> attention = test::AttentionTones();
  ASSERT_GE(hs.speaker.tones.size(), attention.size());
  EXPECT_TRUE(std::equal(attention.rbegin(), attention.rend(), hs.speaker.tones.rbegin()));
}

TEST_F(HolidayFile, EscInTheSaveDialogueTouchesNothing) {
  std::optional<HolidayTable> table = Load("270101,Old\r\n");
  ASSERT_TRUE(table);
  table->slots[0].line1 = "Changed";
  script.AfterDiscard().Keys({KeyEsc});
  EXPECT_FALSE(Save(*table));
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), "270101,Old\r\n");
  EXPECT_TRUE(hs.commands.commands.empty());
}

// Another run saved the file while the editor had it: the dialogue says so
// before the choice, and ESC keeps that run's save.
TEST_F(HolidayFile, ASaveByAnotherRunMeanwhileIsSaidBeforeTheChoice) {
  const struct {
    std::string key;
    bool saved;
  } cases[] = {{KeyEsc, false}, {KeyEnter, true}};
  CopyForReal();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Load puts the old file back, so the second case starts from the same state as the first.
    std::optional<HolidayTable> table = Load("270101,Old\r\n");
    ASSERT_TRUE(table);
    table->slots[0].line1 = "Mine";
    hs.dir.Write("HOLIDAYS.DAT", "270101,Theirs\r\n999999,null\r\n");
    script.AfterDiscard().Keys({c.key});
    EXPECT_EQ(Save(*table), c.saved);
    EXPECT_EQ(Trimmed(hs.screen(), 4),
              " HOLIDAYS.DAT was changed by another run after it was read here;");
    EXPECT_EQ(Trimmed(hs.screen(), 5), " saving now replaces what that run saved.");
    EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"),
              c.saved ? "270101,Mine\r\n999999,null\r\n" : "270101,Theirs\r\n999999,null\r\n");
  }
}

TEST_F(HolidayFile, AFailedBackupCopyStopsTheSaveAndSaysSo) {
  std::optional<HolidayTable> table = Load("270101,Old\r\n");
  ASSERT_TRUE(table);
  table->slots[0].line1 = "Changed";
  // No real interpreter is set here, so COPY is recorded and fails with this status.
  hs.commands.status = 1;
  script.AfterDiscard().Keys({KeyEnter}).Shows(25, 62, " Press ENTER to go ").Keys({KeyEnter});
  EXPECT_FALSE(Save(*table));
  EXPECT_EQ(hs.commands.Lines(), std::vector<std::string>{"COPY HOLIDAYS.DAT HOLIDAYS.BAK"});
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), "270101,Old\r\n");
  EXPECT_EQ(TroubleSentence(hs.screen()),
            "I tried to copy HOLIDAYS.DAT to HOLIDAYS.BAK (nothing was saved, both files are as "
            "they were) but it didn't work!");
}

TEST_F(HolidayFile, WithTheOldFileGoneThereIsNothingToBackUp) {
  CopyForReal();
  std::optional<HolidayTable> table = Load("270101,Old\r\n");
  ASSERT_TRUE(table);
  // Without a source the COPY would fail and stop the save, so it must not be tried.
  fs::remove(hs.dir.path() / "HOLIDAYS.DAT");
  script.AfterDiscard().Keys({KeyEnter});
  EXPECT_TRUE(Save(*table));
  EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), "270101,Old\r\n999999,null\r\n");
  EXPECT_FALSE(hs.dir.Exists("HOLIDAYS.BAK"));
}

// A directory nobody may write to for the rest of the scope. Permissions do
// not stop root, so as root the scope also runs as the unprivileged user.
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const fs::path& dir) : dir_(dir) {
    using fs::perms;
    fs::permissions(dir, perms::owner_read | perms::owner_exec | perms::group_read |
                             perms::group_exec | perms::others_read | perms::others_exec);
    // The write bits are taken away first, while the caller still has the right to do so. The
    // group changes before the user, because after seteuid the process may no longer set its
    // group.
    if (geteuid() == 0) dropped_ = setegid(65534) == 0 && seteuid(65534) == 0;
    // AT_EACCESS asks with the effective ids; by default faccessat uses the real ones, which stay
    // root's after the switch. Usable means that the directory can be read and entered but not
    // written to.
    usable_ = faccessat(AT_FDCWD, dir.c_str(), R_OK | X_OK, AT_EACCESS) == 0 &&
              faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) != 0;
  }
  // Goes back in the opposite order: the user first, since root's rights are needed to set the
  // group and to restore the permissions.
  ~ReadOnlyDirectory() {
    if (dropped_) {
      EXPECT_EQ(seteuid(0), 0);
      EXPECT_EQ(setegid(0), 0);
    }
    fs::permissions(dir_, fs::perms::owner_all);
  }
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
  bool usable() const { return usable_; }

 private:
  fs::path dir_;
  bool dropped_ = false;
  bool usable_ = false;
};

constexpr const char* kOldFile = "270101,Old\r\n999999,null\r\n";
constexpr const char* kOldBackup = "the backup before\r\n";
// Names the step that failed, so the two sentences tell a stop at the backup from a stop at the
// write.
const std::string kCopyFailed =
    "I tried to copy HOLIDAYS.DAT to HOLIDAYS.BAK (nothing was saved, both files are as they "
    "were) but it didn't work!";
const std::string kWriteFailed =
    "I tried to write HOLIDAYS.DAT (nothing was saved, the old file is still there) but it "
    "didn't work!";

class FailedSave : public HolidayFile {
 protected:
  // The base class starts the shell first. If the load fails here, the assertion ends SetUp and
  // the test body is not run.
  void SetUp() override {
    HolidayFile::SetUp();
    hs.dir.Write("HOLIDAYS.BAK", kOldBackup);
    std::optional<HolidayTable> loaded = Load(kOldFile);
    ASSERT_TRUE(loaded);
    table = std::move(*loaded);
    // 80 characters in all, which makes the new file 102 bytes long against 25 of the old one.
    table.slots[0].line1 = "A much longer title than the old one had" + std::string(40, '!');
    script.AfterDiscard().Keys({KeyEnter}).Shows(25, 62, " Press ENTER to go ").Keys({KeyEnter});
  }

  // A failed save must leave the old file byte for byte. The backup differs between the tests, old
  // or newly copied, so the caller passes it.
  void ExpectOldFilesAnd(const std::string& backup, const std::string& sentence) {
    EXPECT_EQ(hs.dir.Read("HOLIDAYS.DAT"), kOldFile);
    EXPECT_EQ(hs.dir.Read("HOLIDAYS.BAK"), backup);
    EXPECT_EQ(TroubleSentence(hs.screen()), sentence);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(hs.dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"HOLIDAYS.BAK", "HOLIDAYS.DAT"}))
        << "no temporary file is left behind";
  }

  HolidayTable table;
};

TEST_F(FailedSave, IntoAReadOnlyDirectory) {
  CopyForReal();
  // Starts as true so that a save which never ran cannot pass.
  bool saved = true;
  {
    // The scope ends before the checks, so they run with the former user and permissions again.
    ReadOnlyDirectory readOnly(hs.dir.path());
    if (!readOnly.usable()) GTEST_SKIP() << "cannot make the directory read-only here";
    saved = Save(table);
  }
  EXPECT_FALSE(saved);
  ExpectOldFilesAnd(kOldBackup, kCopyFailed);
}

TEST_F(FailedSave, WhenOnlyTheWriteFails) {
  // The copy reported done: the write into the read-only directory fails.
  bool saved = true;
  {
    ReadOnlyDirectory readOnly(hs.dir.path());
    if (!readOnly.usable()) GTEST_SKIP() << "cannot make the directory read-only here";
    saved = Save(table);
  }
  EXPECT_FALSE(saved);
  ExpectOldFilesAnd(kOldBackup, kWriteFailed);
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kPermissionDenied);
}

TEST_F(FailedSave, OntoAFullDiskBeforeTheBackup) {
  CopyForReal();
  bool saved = true;
  {
    // 24 bytes are one too few for the copy of the 25-byte file, so the save stops at the backup.
    FileSizeLimit full(std::string(kOldFile).size() - 1);
    saved = Save(table);
  }
  EXPECT_FALSE(saved);
  ExpectOldFilesAnd(kOldBackup, kCopyFailed);
}

TEST_F(FailedSave, OntoAFullDiskAfterTheBackup) {
  CopyForReal();
  bool saved = true;
  {
    // 35 bytes let the 25-byte copy through but not the new file of 102 bytes.
    FileSizeLimit full(std::string(kOldFile).size() + 10);
    saved = Save(table);
  }
  EXPECT_FALSE(saved);
  // The backup has already been replaced when the write fails, and it stays replaced.
  ExpectOldFilesAnd(kOldFile, kWriteFailed);
  EXPECT_NE(hs.shell->state.LastErrorCode, 0);
}

}  // namespace
}  // namespace orbidex
