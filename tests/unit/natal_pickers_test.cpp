/*
 * Drives the single-file picker, the marking picker and the batch list builder through scripted
 * keys on a headless console. Keys and screen conditions are queued before the call, because the
 * picker runs until a key makes it leave; afterwards the tests compare the result, screen cells,
 * colours, sounds and the shell's file name table. Both pickers show entries on rows 7 to 24, so a
 * full page holds 18. The single-file picker tells accepted from refused keys by sound, while the
 * marking picker just clicks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "natal/file_picker.h"
#include "natal/multi_file_picker.h"
#include "natal/picker_screen.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "support/file_faults.h"
#include "support/headless.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;
using Keys = std::vector<std::string>;

const std::string kMark(PointerGlyph);
const std::string kTitle = " enter filename for person to compute ";

// The recorded tones as one letter per sound: C click, A alarm, B beep.
std::string Sounds(const std::vector<test::RecordedTone>& tones) {
  std::string out;
  // A sound may consist of several recorded tones, so the first one identifies it and the index
  // jumps over the rest: 1 for a click, 14 for an alarm, 3 for a beep. Eighteen tones in that
  // order give "CAB". An unknown tone becomes a question mark, which makes the comparison fail
  // visibly.
  for (std::size_t i = 0; i < tones.size();) {
    switch (tones[i].frequency) {
      case 9000:
        out += 'C';
        i += 1;
        break;
      case 77:
        out += 'A';
        i += 14;
        break;
      case 2000:
        out += 'B';
        i += 3;
        break;
      default:
        out += '?';
        i += 1;
        break;
    }
  }
  return out;
}

Keys Repeat(const std::string& key, int n) { return Keys(static_cast<std::size_t>(n), key); }
// Joins key lists so that the case tables can mix single keys with repeated ones: two PgDn plus
// Repeat(KeyUp, 16) is a list of 18 keys. The left list is taken by value, so the caller's own
// list stays unchanged.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Padded(std::string_view text, std::size_t width = kColumns) {
  return FitText(text, width);
}

// A plain class rather than a fixture, so that one test can hold two independent pickers, each
// with its own shell and directory. As h owns what shell refers to, it must be declared first.
class Picker {
 public:
  Picker() : shell(*h.shell) { ApplyColourScheme(shell); }

  void Natal(const std::string& base, const std::string& person) {
    // The second line must never reach the screen, as a person's name ends with the first line.
    h.dir.Write(base + ".NAT", person + "\r\nmore details\r\n");
  }
  // F01.NAT to Fnn.NAT, so that the sorted order is the numeric one.
  void Numbered(int count) {
    for (int i = 1; i <= count; ++i) Natal(Name(i), "Person " + std::to_string(i));
  }
  // Two digits keep text order and number order the same up to 99; F100 would sort before F11.
  static std::string Name(int i) { return (i < 10 ? "F0" : "F") + std::to_string(i); }
  void Directory(const std::string& name) {
    std::filesystem::create_directory(h.dir.path() / name);
  }
  void Type(const Keys& keys) {
    for (const std::string& k : keys) h.script().Type(k);
  }
  // Queues ESC after the given keys, so the picker ends even if none of them makes it leave. When
  // one does, such as ENTER on an entry, ESC stays unread in the script. Keys that a test types
  // into the script beforehand come first.
  std::string Pick(const Keys& keys, bool relist = true) {
    Type(keys);
    h.script().Type(KeyEsc);
    return FilePicker(shell, relist, pattern, kTitle);
  }
  // Here ESC finishes the marking, and the marks stay in the shell's table for the test to read.
  void Mark(const Keys& keys) {
    Type(keys);
    h.script().Type(KeyEsc);
    MultiFilePicker(shell, pattern, " mark ");
  }
  // Gives 0 if no row has the marker and -1 if several have it, so a marker that was not erased
  // after a move fails the comparison too.
  int MarkerRow() const {
    int found = 0;
    for (int r = 7; r <= 24; ++r)
      if (h.platform->console.CharAt(r, 1) == MarkerGlyph[0]) found = found ? -1 : r;
    return found;
  }
  std::string Row(int row, int column = 1, int length = kColumns) const {
    return h.platform->console.Text(row, column, length);
  }
  std::string Heard() const { return Sounds(h.speaker.tones); }

  HeadlessShell h;
  Shell& shell;
  // Passed to both pickers, which change it when a wildcard is typed; tests read it back to see
  // the new pattern.
  std::string pattern = "*.NAT";
};

// ------------------------------------------------------------- FilePicker

TEST(NatalFilePicker, DrawsItsScreen) {
  Picker p;
  p.Natal("SMITH", "John Smith");
  p.Natal("ANN", "Ann Lee");
  p.Natal("JONES", "Bob Jones");
  Console& screen = p.h.screen();
  // The single-file picker leaves row 1 alone, which is checked after the call.
  screen.WriteAt(1, 1, "row one stays");
  const auto rowShows = [](int row, int column, std::string text) {
    // Captures by value because the returned condition runs long after rowShows has returned, when
    // its parameters no longer exist.
    return [=](const Console& c) {
      return c.Text(row, column, static_cast<int>(text.size())) == text;
    };
  };
  p.h.script()
      .When([&](const Console& c) {
        // Accepts whichever name is on show, since the directory order is not fixed; it just must
        // not be blank.
        return rowShows(22, 8, "reading file")(c) && c.Text(22, 21, 8) != "        " &&
               rowShows(25, 21, std::string(WorkingBanner))(c) && !c.CursorVisible() &&
               p.h.ColoursAt(22, 8) == "7/0" && p.h.ColoursAt(22, 21) == "7/0" &&
               p.h.ColoursAt(25, 21) == "30/4";
      })
      .When(rowShows(22, 8, "  sorting filenames  "))
      .When([](const Console& c) { return c.ScrollTop() == 7 && c.ScrollBottom() == 24; });
  EXPECT_EQ(p.Pick({}), "");
  EXPECT_EQ(p.Heard(), "B");
  // The scroll window was narrowed to rows 7 to 24 for the list and has to be the full screen
  // again on return.
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 25);

  EXPECT_EQ(p.Row(1, 1, 13), "row one stays");
  EXPECT_EQ(p.Row(2), Padded(""));
  EXPECT_EQ(p.Row(3), Padded(""));
  // The title is right-aligned: its 38 characters follow 42 blanks and end in column 80.
  EXPECT_EQ(p.Row(4), std::string(80 - kTitle.size(), ' ') + kTitle);
  EXPECT_EQ(p.Row(5),
            Padded("  filename  person's name                  (press  +  to build a new file)"));
  EXPECT_EQ(
      p.Row(6),
      Padded("  ░░░░░░░░     (use wildcard characters `*' and `?' for selective listing)"_cp));
  EXPECT_EQ(p.Row(7), Padded("» ANN       Ann Lee"_cp));
  EXPECT_EQ(p.Row(8), Padded("  JONES     Bob Jones"));
  EXPECT_EQ(p.Row(9), Padded("  SMITH     John Smith"));
  EXPECT_EQ(p.Row(10), Padded(""));
  EXPECT_EQ(
      p.Row(25),
      Padded(
          "↕  use arrow keys or type a file name   press ENTER to select         ESC: quit "_cp));

  struct Colour {
    int row, column;
    const char* colours;
  };
  // Many of these cells lie on both sides of a colour change, such as columns 27 and 28 of row 5,
  // so a coloured stretch that is one column too long or too short is noticed.
  const Colour colours[] = {
      {4, 1, "14/4"},   {4, 80, "14/4"}, {5, 1, "11/1"},   {5, 27, "11/1"},  {5, 28, "7/0"},
      {5, 74, "7/0"},   {6, 1, "14/4"},  {6, 11, "14/4"},  {6, 12, "7/0"},   {7, 1, "14/4"},
      {7, 2, "15/1"},   {7, 80, "15/1"}, {10, 1, "15/1"},  {24, 80, "15/1"}, {25, 1, "14/4"},
      {25, 2, "7/0"},   {25, 3, "14/4"}, {25, 38, "14/4"}, {25, 39, "7/0"},  {25, 40, "14/4"},
      {25, 62, "14/4"}, {25, 63, "7/0"}, {25, 69, "7/0"},  {25, 70, "14/4"}, {25, 80, "14/4"},
  };
  for (const Colour& c : colours)
    EXPECT_EQ(p.h.ColoursAt(c.row, c.column), c.colours) << c.row << "," << c.column;
}

TEST(NatalFilePicker, SortsByCharacterCodes) {
  Picker p;
  // Covers the order by character code: digits come before capitals and capitals before the
  // underscore. ANN comes before ANNA because its padding blank is lower than any letter.
  for (const char* name : {"ZED", "ANNA", "B", "ANN", "_X", "9LIVES", "AB"}) p.Natal(name, name);
  p.Pick({});
  const char* sorted[] = {"9LIVES", "AB", "ANN", "ANNA", "B", "ZED", "_X"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(p.Row(7 + i, 3, 8), Padded(sorted[i], 8));
    // The table has to be in the same order as the screen, since row 7 + i shows slot i + 1.
    EXPECT_EQ(p.shell.fileNames.names[static_cast<std::size_t>(i + 1)], Padded(sorted[i], 8));
  }
}

TEST(NatalFilePicker, SortMovesOnlyNamesAndMatchesAFullSort) {
  FileNameTable natal;
  std::vector<std::string> names;
  // 7919 and 1000 have no common factor, so the remainders do not repeat within the first 1000
  // values of i. They start 0, 919, 838, which is far from sorted.
  for (int i = 0; i < FileNameTable::kCapacity; ++i)
    names.push_back(Padded(std::to_string(i * 7919 % 1000), 8));
  // One blank name makes one more than the table holds. After the shuffle, resize drops whichever
  // name came last, and the fixed seed keeps the input repeatable.
  names.push_back(Padded("", 8));
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  names.resize(FileNameTable::kCapacity);
  natal.count = FileNameTable::kCapacity;
  for (std::size_t i = 0; i < names.size(); ++i) {
    natal.names[i + 1] = names[i];
    // Each extension records the slot it was put in. After the sort it must still be there, which
    // shows that names are exchanged without moving the rest of the entry.
    natal.extensions[i + 1] = std::to_string(i);
  }
  SortNatalNames(natal);
  std::sort(names.begin(), names.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(natal.names[i + 1], names[i]) << i;
    ASSERT_EQ(natal.extensions[i + 1], std::to_string(i));
  }
}

// With 20 files page 1 holds entries 1 to 18 and page 2 holds 19 and 20. PgDn first moves to row
// 24 of the page and then turns it, keeping the marker on row 24 even where that row is empty.
TEST(NatalFilePicker, Paging) {
  struct Case {
    const char* what;
    int files;
    Keys keys;
    int markerRow;
    int firstEntry;  // shown on row 7
    // One letter for each key, C if it moved the marker and A if it was refused; HOME gives B. The
    // final B belongs to the ESC that Pick adds.
    std::string sounds;
  };
  // Two cases traced: after PgDn twice the marker is on row 24 of page 2, and 16 times UP brings
  // it to row 8, entry 20. With 37 files, 36 times DOWN passes two full pages and reaches entry 37
  // on row 7, so the next DOWN is refused.
  const Case cases[] = {
      {"PgDn on row 7 goes to the page's last row", 20, {KeyPgDn}, 24, 1, "CB"},
      {"second PgDn shows the short page", 20, {KeyPgDn, KeyPgDn}, 24, 19, "CCB"},
      {"no page after the last", 20, {KeyPgDn, KeyPgDn, KeyPgDn}, 24, 19, "CCAB"},
      {"ENTER below the last entry", 20, {KeyPgDn, KeyPgDn, KeyEnter}, 24, 19, "CCAB"},
      {"DOWN below the last entry", 20, {KeyPgDn, KeyPgDn, KeyDown}, 24, 19, "CCAB"},
      {"UP row by row below the last entry", 20, Keys{KeyPgDn, KeyPgDn} + Repeat(KeyUp, 16), 8, 19,
       "CC" + std::string(16, 'C') + "B"},
      {"DOWN on the last entry", 20, Repeat(KeyDown, 20), 8, 19, std::string(19, 'C') + "AB"},
      {"UP on page 2's first row", 20, Repeat(KeyDown, 18) + Keys{KeyUp}, 24, 1,
       std::string(19, 'C') + "B"},
      {"UP on the first entry", 20, {KeyUp}, 7, 1, "AB"},
      {"PgUp on the first entry", 20, {KeyPgUp}, 7, 1, "AB"},
      {"PgUp inside a page", 20, {KeyDown, KeyDown, KeyPgUp}, 7, 1, "CCCB"},
      {"PgUp on page 2's first row", 20, Repeat(KeyDown, 18) + Keys{KeyPgUp}, 7, 1,
       std::string(19, 'C') + "B"},
      {"HOME from page 2", 20, {KeyPgDn, KeyPgDn, KeyUp, KeyHome}, 7, 1, "CCCBB"},
      {"HOME where it already is", 20, {KeyHome}, 7, 1, "BB"},
      {"18 files have no second page", 18, {KeyPgDn}, 7, 1, "AB"},
      {"18 files: DOWN stops at 18", 18, Repeat(KeyDown, 18), 24, 1, std::string(17, 'C') + "AB"},
      {"19 files: second page", 19, {KeyPgDn, KeyPgDn, KeyPgDn}, 24, 19, "CCAB"},
      {"19 files: DOWN turns the page", 19, Repeat(KeyDown, 19), 7, 19,
       std::string(18, 'C') + "AB"},
      {"37 files: third page", 37, {KeyPgDn, KeyPgDn, KeyPgDn, KeyPgDn}, 24, 37, "CCCAB"},
      {"37 files: DOWN to the last", 37, Repeat(KeyDown, 37), 7, 37, std::string(36, 'C') + "AB"},
      {"empty listing", 0, {KeyDown, KeyPgDn, KeyEnter, KeyHome}, 7, 0, "AAABB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picker p;
    p.Numbered(c.files);
    EXPECT_EQ(p.Pick(c.keys), "");
    EXPECT_EQ(p.MarkerRow(), c.markerRow);
    // A first entry of 0 stands for an empty listing, whose marker still sits on row 7 in front of
    // blanks.
    EXPECT_EQ(p.Row(7, 3, 8), c.firstEntry ? Padded(Picker::Name(c.firstEntry), 8) : Padded("", 8));
    EXPECT_EQ(p.Heard(), c.sounds);
  }
}

TEST(NatalFilePicker, SecondPageOfTwentyShowsTwoEntries) {
  Picker p;
  p.Numbered(20);
  p.Pick({KeyPgDn, KeyPgDn});
  // Read from column 2, because column 1 belongs to the marker.
  EXPECT_EQ(p.Row(7, 2), Padded(" F19       Person 19", 79));
  EXPECT_EQ(p.Row(8, 2), Padded(" F20       Person 20", 79));
  // Stops at row 23: row 24 has no entry but carries the marker. Blank rows prove that the entries
  // of page 1 were wiped.
  for (int r = 9; r <= 23; ++r) EXPECT_EQ(p.Row(r), Padded("")) << r;
  EXPECT_EQ(p.Row(24), Padded("»"_cp));
}

TEST(NatalFilePicker, EnterGivesThePaddedName) {
  struct Case {
    Keys keys;
    std::string result;
  };
  // Results keep the table's padding to eight characters. In the third case the marker climbs from
  // the empty row 24 to row 8, which is F20; in the last, HOME returns from page 2 to the first
  // entry.
  const Case cases[] = {
      {{KeyEnter}, "F01     "},
      {{KeyDown, KeyDown, KeyEnter}, "F03     "},
      {Keys{KeyPgDn, KeyPgDn} + Repeat(KeyUp, 16) + Keys{KeyEnter}, "F20     "},
      {Repeat(KeyDown, 19) + Keys{KeyHome, KeyEnter}, "F01     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Picker p;
    p.Numbered(20);
    EXPECT_EQ(p.Pick(c.keys), c.result);
    EXPECT_EQ(p.Heard().back(), 'B');
    EXPECT_EQ(p.h.screen().ScrollTop(), 1);
  }
}

TEST(NatalFilePicker, KeysThatLeave) {
  struct Case {
    std::string key;
    std::string result;
  };
  // A single blank asks for a new file, while an empty string means that the user quit. Callers
  // depend on this difference, so the blank must not be trimmed away.
  const Case cases[] = {{"+", " "}, {KeyIns, " "}, {KeyEsc, ""}};
  for (const Case& c : cases) {
    Picker p;
    p.Numbered(3);
    EXPECT_EQ(p.Pick({c.key}), c.result);
    EXPECT_EQ(p.Heard(), "B");
    EXPECT_EQ(p.h.screen().ScrollBottom(), 25);
  }
}

TEST(NatalFilePicker, RefusesKeysThatCannotStartAName) {
  for (const std::string& key : Keys{"1", "0", "-", ".", "!", ",", "/", " ", "\\", KeyBackspace,
                                     KeyF1, KeyDel, KeyEnd, KeyLeft, KeyCtrlEnd}) {
    Picker p;
    p.Numbered(3);
    EXPECT_EQ(p.Pick({key}), "") << key;
    // The alarm is for the refused key and the beep for the ESC after it. The marker stays where
    // it was.
    EXPECT_EQ(p.Heard(), "AB") << key;
    EXPECT_EQ(p.MarkerRow(), 7);
  }
}

TEST(NatalFilePicker, TypedNames) {
  struct Case {
    bool relist;
    std::string first;
    std::string rest;  // then ENTER
    std::string result;
    std::string pattern;
  };
  // The first letter becomes a capital and the rest stays as typed, so "smith" gives "Smith". The
  // name ends at a dot and after eight characters: "SMI.TH" gives "SMI". With relist off a
  // wildcard is returned like a name; with it on, the text before the dot gets .NAT as its new
  // pattern, so "*.TXT" lists "*.NAT".
  const Case cases[] = {
      {true, "s", "MI.TH", "SMI", "*.NAT"},
      {true, "j", "ONATHANXY", "JONATHAN", "*.NAT"},
      {true, "s", "mith", "Smith", "*.NAT"},
      {true, "a", "", "A", "*.NAT"},
      {true, "s", "MIX\bTH", "SMITH", "*.NAT"},
      {true, "A", "BCDEFGHIJKLMNOPQRSTU", "ABCDEFGH", "*.NAT"},
      {false, "S", "*", "S*", "*.NAT"},
      {false, "?", "", "?", "*.NAT"},
      {true, "S", "*", "", "S*.NAT"},
      {true, "*", "", "", "*.NAT"},
      {true, "?", "", "", "?.NAT"},
      {true, "*", ".TXT", "", "*.NAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + c.rest);
    Picker p;
    p.Numbered(2);
    p.h.script().Type(c.first).TypeText(c.rest).Type(KeyEnter);
    EXPECT_EQ(p.Pick({}, c.relist), c.result);
    EXPECT_EQ(p.pattern, c.pattern);
    // An empty result marks the relisting cases, where the picker goes on and Pick's ESC adds a
    // second beep.
    EXPECT_EQ(p.Heard(), c.result.empty() ? "BB" : "B");
  }
}

TEST(NatalFilePicker, TypedNameEchoStaysInFrontOfTheHint) {
  Picker p;
  p.Numbered(2);
  p.h.script().Type("s").TypeText("MI.TH").Type(KeyEnter);
  EXPECT_EQ(p.Pick({}), "SMI");
  // The echo shows the text as typed, dot included, although the result stops before the dot.
  // Unused places of the eight-character field keep their shading.
  EXPECT_EQ(p.Row(6, 1, 16), "» SMI.TH░░     ("_cp);
  EXPECT_EQ(p.h.ColoursAt(6, 1), "14/4");
  EXPECT_EQ(p.h.ColoursAt(6, 4), "14/4");
  EXPECT_EQ(p.Row(7, 1, 1), " ");  // the marker was erased

  Picker q;
  // Of the 21 letters typed, 13 are echoed, in columns 3 to 15, because the hint starts in column
  // 16. The result is cut further, to eight.
  q.h.script().Type("A").TypeText("BCDEFGHIJKLMNOPQRSTU").Type(KeyEnter);
  EXPECT_EQ(q.Pick({}), "ABCDEFGH");
  EXPECT_EQ(q.Row(6, 1, 20), "» ABCDEFGHIJKLM(use "_cp);
}

TEST(NatalFilePicker, WildcardRelistsWithTheNewPattern) {
  Picker p;
  for (const char* name : {"SMITH", "SMYTHE", "JONES", "A", "B", "AB"}) p.Natal(name, name);
  p.h.script().Type("S").TypeText("*").Type(KeyEnter);
  EXPECT_EQ(p.Pick({}), "");
  EXPECT_EQ(p.pattern, "S*.NAT");
  EXPECT_EQ(p.shell.fileNames.count, 2);
  EXPECT_EQ(p.Row(7, 3, 8), "SMITH   ");
  EXPECT_EQ(p.Row(8, 3, 8), "SMYTHE  ");
  // Row 9 held the third of six entries before, so this checks that the longer old listing was
  // cleared.
  EXPECT_EQ(p.Row(9), Padded(""));
  EXPECT_EQ(p.Row(4), std::string(80 - kTitle.size(), ' ') + kTitle);
  EXPECT_EQ(p.MarkerRow(), 7);

  Picker q;
  for (const char* name : {"SMITH", "A", "B", "AB"}) q.Natal(name, name);
  // One question mark matches names of exactly one character: A and B are listed and AB is not.
  // DOWN and ENTER then choose B from the new listing.
  q.h.script().Type("?").Type(KeyEnter).Type(KeyDown).Type(KeyEnter);
  EXPECT_EQ(q.Pick({}), "B       ");
  EXPECT_EQ(q.shell.fileNames.count, 2);
  EXPECT_EQ(q.Row(7, 3, 8), "A       ");
}

TEST(NatalFilePicker, UnreadableEntriesAndLongNames) {
  Picker p;
  p.Directory("X.NAT");
  p.h.dir.Write("EMPTY.NAT", "");
  p.Natal("ZED", "Zed");
  p.h.dir.Write("ZZ.NAT",
                std::string(1 << 20, 'N') + "\r\n");  // shown last: nothing below hides a wrap
  p.Pick({});
  EXPECT_EQ(p.Row(7), Padded("» EMPTY"_cp));
  EXPECT_EQ(p.Row(8), Padded("  X"));
  EXPECT_EQ(p.Row(9), Padded("  ZED       Zed"));
  // The name starts in column 13, so 68 characters fill the row to column 80. The blank row after
  // it shows that nothing ran over.
  EXPECT_EQ(p.Row(10), "  ZZ        " + std::string(68, 'N'));
  EXPECT_EQ(p.Row(11), Padded(""));
}

// Three natal files: ANN.NAT on a failing device, BOB.NAT on a disk whose
// reads fail, SMITH.NAT fine.
void FailingNatalFiles(Picker& p, test::InjectedFaults& faults) {
  p.Natal("ANN", "Ann Lee");
  p.Natal("BOB", "Bob Jones");
  p.Natal("SMITH", "John Smith");
  faults.Fail(FileCall::kOpenRead, "ANN.NAT", err::kDeviceIo)
      .Fail(FileCall::kReadLine, "BOB.NAT", err::kDiskMedia);
  // The file layer gets the address and uses it after this function has returned, which is why the
  // faults belong to the caller.
  p.h.platform->files.SetFaults(&faults);
}

// The picker still lists such files; a name that could not be read shows
// as none.
TEST(NatalFilePicker, NamesThatCannotBeReadShowBlank) {
  Picker p;
  test::InjectedFaults faults;
  FailingNatalFiles(p, faults);
  p.Pick({});
  EXPECT_EQ(p.Row(7), Padded("» ANN"_cp));
  EXPECT_EQ(p.Row(8), Padded("  BOB"));
  EXPECT_EQ(p.Row(9), Padded("  SMITH     John Smith"));
}

TEST(NatalFilePicker, SaysWhenTheListingWasCut) {
  const std::string notice = " only the first 512 files are listed ";
  Picker p;
  for (int i = 0; i < 600; ++i) p.Natal("N" + std::to_string(1000 + i), "x");
  // The PgDn checks that the notice is still there after the marker has moved.
  p.Pick({KeyPgDn});
  EXPECT_EQ(p.shell.fileNames.count, 512);
  EXPECT_EQ(p.Row(3), std::string(80 - notice.size(), ' ') + notice);

  // A narrower listing takes the notice away again.
  p.pattern = "*.NAT";
  // Matches N1000 to N1009, ten files, which fit the table.
  p.h.script().Type("N").TypeText("100?").Type(KeyEnter);
  p.Pick({});
  EXPECT_EQ(p.shell.fileNames.count, 10);
  EXPECT_EQ(p.Row(3), Padded(""));
}

// -------------------------------------------------------- MultiFilePicker

TEST(NatalMultiPicker, DrawsItsScreen) {
  Picker p;
  p.Natal("SMITH", "John Smith");
  p.Natal("ANN", "Ann Lee");
  p.Natal("JONES", "Bob Jones");
  p.Directory("OLD.NAT");
  p.h.dir.Write("ZZ.NAT", std::string(1 << 20, 'N'));
  // Must be gone afterwards: the marking picker clears the whole screen, whereas the single-file
  // picker leaves row 1 as it was.
  p.h.screen().WriteAt(1, 1, "cleared");
  p.shell.state.LastErrorCode = 0;
  // While the names are read: only the banner and the progress name, both blinking.
  p.h.script()
      .When([&](const Console& c) {
        return c.Text(22, 21, 8) != "        " && p.h.ColoursAt(22, 21) == "30/4" &&
               c.Text(22, 1, 20) == Padded("", 20) && c.Text(1) == Padded("") &&
               c.Text(25, 21, 38) == WorkingBanner && p.h.ColoursAt(25, 21) == "30/4" &&
               c.Text(25, 1, 20) == Padded("", 20) && !c.CursorVisible();
      })
      .When([](const Console& c) { return c.ScrollTop() == 7 && c.ScrollBottom() == 24; });
  p.Mark({});
  EXPECT_EQ(p.Heard(), "C");
  // The directory OLD.NAT cannot be opened as a file, but that is shown in its row and not
  // recorded as an error.
  EXPECT_EQ(p.shell.state.LastErrorCode, 0);
  EXPECT_EQ(p.h.screen().ScrollTop(), 1);

  for (int r = 1; r <= 3; ++r) EXPECT_EQ(p.Row(r), Padded("")) << r;
  EXPECT_EQ(p.Row(4), Padded("").substr(0, 74) + " mark ");
  EXPECT_EQ(p.Row(5), Padded(" ► filename      person's name"_cp));
  EXPECT_EQ(
      p.Row(6),
      Padded("  ░░░░░░░░     (use wildcard characters `*' and `?' for selective listing)"_cp));
  EXPECT_EQ(p.Row(7), Padded("»  ANN       Ann Lee"_cp));
  EXPECT_EQ(p.Row(8), Padded("   JONES     Bob Jones"));
  EXPECT_EQ(p.Row(9), Padded(" ? OLD     .NAT  not a planner file"));
  EXPECT_EQ(p.Row(10), Padded("   SMITH     John Smith"));
  // The mark column moves names one place to the right, so 13 columns come before the person's
  // name and 67 characters fit.
  EXPECT_EQ(p.Row(11), "   ZZ        " + std::string(67, 'N'));
  EXPECT_EQ(p.Row(12), Padded(""));
  EXPECT_EQ(
      p.Row(25),
      Padded(
          "↕  use arrow keys or type a file name   press ENTER to mark/unmark ► ESC: do it "_cp));
  // Slot 3 is OLD in sorted order. The question mark is kept in the table as well as on screen and
  // keeps ENTER from marking the entry.
  EXPECT_EQ(p.shell.fileNames.marks[3], "?");

  struct Colour {
    int row, column;
    const char* colours;
  };
  const Colour colours[] = {
      {1, 1, "7/0"},    {4, 80, "14/4"},  {5, 1, "11/1"},   {5, 40, "11/1"},  {5, 41, "7/0"},
      {7, 1, "14/4"},   {7, 2, "15/1"},   {9, 2, "15/1"},   {12, 40, "15/1"}, {25, 1, "14/4"},
      {25, 2, "7/0"},   {25, 39, "7/0"},  {25, 40, "14/4"}, {25, 67, "14/4"}, {25, 68, "14/4"},
      {25, 69, "14/4"}, {25, 80, "14/4"},
  };
  for (const Colour& c : colours)
    EXPECT_EQ(p.h.ColoursAt(c.row, c.column), c.colours) << c.row << "," << c.column;
}

TEST(NatalMultiPicker, AFileOnAFailingDeviceCannotBeMarked) {
  Picker p;
  test::InjectedFaults faults;
  FailingNatalFiles(p, faults);
  // The first ENTER meets ANN, which cannot be opened, and changes nothing. The second meets BOB,
  // which opens but cannot be read: it can still be marked, with its person's name left blank.
  p.Mark({KeyEnter, KeyDown, KeyEnter});
  EXPECT_EQ(p.Row(7), Padded(" ? ANN     .NAT  not a planner file"));
  EXPECT_EQ(p.Row(8), Padded(std::string("»"_cp) + kMark + " BOB"));
  EXPECT_EQ(p.Row(9), Padded("   SMITH     John Smith"));
  EXPECT_EQ(p.shell.fileNames.marks[1], "?");
  EXPECT_EQ(p.shell.fileNames.marks[2], kMark);
  // The unopenable entry is shown, not reported; the failed read is recorded.
  EXPECT_EQ(p.shell.state.LastErrorCode, err::kDiskMedia);
}

TEST(NatalMultiPicker, EnterTogglesMarks) {
  struct Case {
    const char* what;
    Keys keys;
    std::string marks;  // entries 1 to 4: ANN, JONES, OLD, SMITH
  };
  // Marks are joined in slot order. In the first case ANN is marked, JONES is blank, OLD keeps its
  // question mark and SMITH, three rows down, is marked.
  const Case cases[] = {
      {"mark two", {KeyEnter, KeyDown, KeyDown, KeyDown, KeyEnter}, kMark + " ?" + kMark},
      {"mark and unmark", {KeyEnter, KeyEnter}, "  ? "},
      {"a row that cannot be opened", {KeyDown, KeyDown, KeyEnter, KeyEnter, KeyEnter}, "  ? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picker p;
    p.Natal("SMITH", "John Smith");
    p.Natal("ANN", "Ann Lee");
    p.Natal("JONES", "Bob Jones");
    p.Directory("OLD.NAT");
    p.Mark(c.keys);
    std::string marks;
    for (std::size_t i = 1; i <= 4; ++i) {
      marks += p.shell.fileNames.marks[i];
      // Column 2 of the entry's row has to show the same mark as the table, as the two are updated
      // together.
      EXPECT_EQ(p.Row(6 + static_cast<int>(i), 2, 1), p.shell.fileNames.marks[i]);
    }
    EXPECT_EQ(marks, c.marks);
    // One click for each key and one for the closing ESC, including an ENTER that the entry
    // refuses.
    EXPECT_EQ(p.Heard(), std::string(c.keys.size() + 1, 'C'));
  }
}

TEST(NatalMultiPicker, NewMarkIsWrittenInTheMarkersColours) {
  Picker p;
  p.Numbered(3);
  p.Mark({KeyDown, KeyEnter});
  EXPECT_EQ(p.Row(8, 1, 2), std::string("»"_cp) + kMark);
  // The marker's colours, not the 15/1 that this column has when the list is first drawn.
  EXPECT_EQ(p.h.ColoursAt(8, 2), "14/4");
}

TEST(NatalMultiPicker, KeysOnlyClick) {
  struct Case {
    const char* what;
    int files;
    Keys keys;
    int markerRow;
    int firstEntry;
  };
  // Refused keys leave the marker in place, and so does PgDn when there is just one page. In the
  // fifth case the first PgUp goes from row 8 to row 7 of page 2, and the second to the top of
  // page 1.
  const Case cases[] = {
      {"refused keys", 3, {"1", "+", KeyIns, KeyF1, ".", KeyUp, KeyPgUp, KeyPgDn}, 7, 1},
      {"DOWN on the last entry", 3, {KeyDown, KeyDown, KeyDown}, 9, 1},
      {"HOME", 20, {KeyPgDn, KeyPgDn, KeyHome}, 7, 1},
      {"PgUp on page 2's first row", 20, Repeat(KeyDown, 18) + Keys{KeyPgUp}, 7, 1},
      {"PgUp twice on page 2", 20, Repeat(KeyDown, 19) + Keys{KeyPgUp, KeyPgUp}, 7, 1},
      {"ENTER below the last entry", 20, {KeyPgDn, KeyPgDn, KeyEnter}, 24, 19},
      {"UP on page 2's first row", 20, Repeat(KeyDown, 18) + Keys{KeyUp}, 24, 1},
      {"empty listing", 0, {KeyDown, KeyEnter, KeyPgDn}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picker p;
    p.Numbered(c.files);
    p.Mark(c.keys);
    EXPECT_EQ(p.MarkerRow(), c.markerRow);
    // Names start in column 4 here, one further right than in the single-file picker, to leave
    // room for the mark.
    EXPECT_EQ(p.Row(7, 4, 8), c.firstEntry ? Padded(Picker::Name(c.firstEntry), 8) : Padded("", 8));
    EXPECT_EQ(p.Heard(), std::string(c.keys.size() + 1, 'C'));
    // No key sequence above may leave a mark, not even ENTER on an empty row below the last entry.
    for (int i = 1; i <= c.files; ++i)
      EXPECT_EQ(p.shell.fileNames.marks[static_cast<std::size_t>(i)], " ");
  }
}

TEST(NatalMultiPicker, TypingRelistsAndClearsMarks) {
  Picker p;
  for (const char* name : {"SMITH", "SMYTHE", "JONES", "ANN"}) p.Natal(name, name);
  // ANN is marked first, so there is a mark to lose. A typed name without wildcards is not
  // returned here: it lists again with the pattern unchanged.
  p.h.script().Type(KeyEnter).Type("s").TypeText("MITH").Type(KeyEnter);
  // The relisting starts over at the banner: the old frame stays until it is redrawn.
  p.h.script().When([&](const Console& c) {
    return c.Text(25, 21, 38) == WorkingBanner && p.h.ColoursAt(25, 21) == "30/4" &&
           c.Text(25, 1, 20) == "↕  use arrow keys or"_cp && c.Text(6, 1, 10) == "» SMITH░░░"_cp &&
           c.Text(7, 1, 4) == " " + kMark + " A";
  });
  p.Mark({});
  EXPECT_EQ(p.pattern, "*.NAT");
  EXPECT_EQ(p.shell.fileNames.count, 4);
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(p.shell.fileNames.marks[i], " ");
  EXPECT_EQ(p.Row(7), Padded("»  ANN       ANN"_cp));

  // Slot 1 is marked before the relisting and SMYTHE, slot 2, after it. An old mark that survived
  // would show up on SMITH, which now has slot 1.
  p.h.script().Type(KeyEnter).Type("s").TypeText("*").Type(KeyEnter).Type(KeyDown).Type(KeyEnter);
  p.Mark({});
  EXPECT_EQ(p.pattern, "S*.NAT");
  EXPECT_EQ(p.shell.fileNames.count, 2);
  EXPECT_EQ(p.shell.fileNames.marks[1], " ");
  EXPECT_EQ(p.shell.fileNames.marks[2], kMark);
  EXPECT_EQ(p.Row(8, 4, 8), "SMYTHE  ");
}

// ---------------------------------------------------------- BuildBatchList

class NatalBatchList : public ::testing::Test {
 protected:
  NatalBatchList() {
    p.Natal("SMITH", "John Smith");
    p.Natal("ANN", "Ann Lee");
    p.Natal("JONES", "Bob Jones");
    // A value other than -1, so that the tests can see BuildBatchList set it to -1.
    p.shell.state.MenuOnScreen = 4;
  }
  Picker p;
};

TEST_F(NatalBatchList, WritesTheMarkedNames) {
  // An older list has to be replaced as a whole, not added to.
  p.h.dir.Write("PLANNERS", "OLDNAME\r\n");
  // Sorted, the entries are ANN, JONES and SMITH, so two DOWN lead from the first to the last.
  p.Type({KeyEnter, KeyDown, KeyDown, KeyEnter, KeyEsc});
  p.h.script().When(
      [](const Console& c) { return c.Text(25, 1, 30) == "File `PLANNERS' is now built. "; });
  // The message waits for a key. This one is queued behind the condition above, so it is read
  // after the message has appeared.
  p.h.script().Type("x");
  BuildBatchList(p.shell);
  EXPECT_TRUE(p.h.script().Finished());
  EXPECT_GT(p.h.script().Discards(), 0);
  // The list follows the sorted order, one name to a line, without the blanks that pad the names
  // in the table.
  EXPECT_EQ(p.h.dir.Read("PLANNERS"), "ANN\r\nSMITH\r\n");
  EXPECT_EQ(p.shell.state.MenuOnScreen, -1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.h.dir.path()),
                          std::filesystem::directory_iterator()),
            4);  // three natal files and PLANNERS, no temporary file left

  for (int r = 4; r <= 24; ++r) EXPECT_EQ(p.Row(r), Padded("")) << r;
  // The message is padded to 67 columns so that the 13 characters of the prompt end in column 80.
  EXPECT_EQ(p.Row(25), Padded("File `PLANNERS' is now built. ", 67) + " Press ENTER ");
  struct Colour {
    int row, column;
    const char* colours;
  };
  const Colour colours[] = {
      {4, 1, "7/0"},   {24, 80, "7/0"},  {25, 1, "0/2"},   {25, 6, "0/2"},
      {25, 7, "15/2"}, {25, 14, "15/2"}, {25, 15, "0/2"},  {25, 30, "0/2"},
      {25, 31, "7/0"}, {25, 67, "7/0"},  {25, 68, "14/4"}, {25, 80, "14/4"},
  };
  for (const Colour& c : colours)
    EXPECT_EQ(p.h.ColoursAt(c.row, c.column), c.colours) << c.row << "," << c.column;
  EXPECT_EQ(p.h.screen().ScrollTop(), 1);
  EXPECT_EQ(p.h.screen().ScrollBottom(), 25);
}

TEST_F(NatalBatchList, NothingMarkedWritesNothing) {
  p.h.dir.Write("PLANNERS", "OLDNAME\r\n");
  // JONES is marked and unmarked again, so the picker ends without any mark.
  p.Type({KeyDown, KeyEnter, KeyEnter, KeyEsc});
  BuildBatchList(p.shell);  // would run out of keys if it waited for one
  EXPECT_EQ(p.h.dir.Read("PLANNERS"), "OLDNAME\r\n");
  // The picker's own bottom line is still there, which shows that no message replaced it.
  EXPECT_EQ(p.Row(25, 40, 28), " press ENTER to mark/unmark ");
  EXPECT_EQ(p.shell.state.MenuOnScreen, -1);
}

TEST_F(NatalBatchList, AFailedWriteStillShowsTheMessage) {
  // A directory under the list's name makes the write fail. The message and the wait for a key
  // come all the same, and the failure can be seen in LastErrorCode.
  std::filesystem::create_directory(p.h.dir.path() / "PLANNERS");
  p.shell.state.LastErrorCode = 0;
  p.Type({KeyEnter, KeyEsc, "x"});
  BuildBatchList(p.shell);
  EXPECT_TRUE(p.h.script().Finished());
  EXPECT_NE(p.shell.state.LastErrorCode, 0);
  EXPECT_TRUE(std::filesystem::is_directory(p.h.dir.path() / "PLANNERS"));
  EXPECT_EQ(p.Row(25), Padded("File `PLANNERS' is now built. ", 67) + " Press ENTER ");
  EXPECT_EQ(p.shell.state.MenuOnScreen, -1);
}

TEST_F(NatalBatchList, AFullDiskKeepsTheOldListAndIsRecorded) {
  p.h.dir.Write("PLANNERS", "OLDNAME\r\n");
  test::InjectedFaults faults;
  // The fault hits the step that puts the new list in place of the old one, so the old content
  // must still be whole afterwards.
  faults.Fail(FileCall::kReplace, "PLANNERS", err::kDiskFull);
  p.h.platform->files.SetFaults(&faults);
  p.shell.state.LastErrorCode = 0;
  p.Type({KeyEnter, KeyEsc, "x"});
  BuildBatchList(p.shell);
  EXPECT_TRUE(p.h.script().Finished());
  EXPECT_EQ(p.shell.state.LastErrorCode, err::kDiskFull);
  EXPECT_EQ(p.h.dir.Read("PLANNERS"), "OLDNAME\r\n");
  EXPECT_EQ(p.Row(25), Padded("File `PLANNERS' is now built. ", 67) + " Press ENTER ");
}

// Does not use the fixture, whose constructor would create three natal files. ENTER finds no entry
// to mark, so no list is created and no further key is needed.
TEST(NatalBatchListEmpty, EmptyListingWritesNothing) {
  Picker p;
  p.Type({KeyEnter, KeyEsc});
  BuildBatchList(p.shell);
  EXPECT_FALSE(p.h.dir.Exists("PLANNERS"));
  EXPECT_EQ(p.shell.fileNames.count, 0);
}

}  // namespace
}  // namespace orbidex
