/*
 * Runs the document viewer with scripted keys and checks the screens, tones and error codes that
 * come out. Most viewer tests go through Session, which writes a document, copies the console
 * before each key and then lets After(i) and Sound(i) tell what key i did. Faults are hooked into
 * the shell's files before the viewer starts. The LineIndex tests do without the shell and call
 * BuildLineIndex on a file directly.
 */
#include "menu/document_viewer.h"

#include <gtest/gtest.h>

#include <optional>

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
using test::RecordedTone;

// Each text line holds its own number, so a page row tells which line it shows; the title is not
// counted.
std::string Document(const std::string& title, int lines) {
  std::string doc = title + "\r\n";
  for (int i = 1; i <= lines; ++i) doc += "Line " + std::to_string(i) + "\r\n";
  return doc;
}

// Runs the viewer and presses each key once the viewer has dealt with the
// one before, then ESC. Keeps the screen as it was before each key and the
// sounds each key made.
struct Session {
  // Starts the shell but not the viewer, so a test can still set shell state or faults before it
  // calls Run.
  explicit Session(const std::string& doc, const std::string& name = "WHAT.DOC") {
    hs.StartLikeTheShell();
    hs.dir.Write(name, doc);
    fileName = name;
  }

  void Run(std::vector<std::string> keys) {
    keys.push_back(KeyEsc);
    test::ScriptedKeys& script = hs.script();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      script.When([this, &script, i](const Console& c) {
        // Key i waits for i discards of type-ahead, one for each key before it. Sent earlier, it
        // would be thrown away with the type-ahead of the key before. So screens[i] shows the page
        // that key i - 1 left.
        if (script.Discards() < static_cast<int>(i)) return false;
        screens.push_back(c);
        toneMarks.push_back(hs.speaker.tones.size());
        return true;
      });
      script.Type(keys[i]);
    }
    ViewDocument(*hs.shell, fileName);
    // Closes the range of the last key, ESC, so that Sound can also be asked for it.
    toneMarks.push_back(hs.speaker.tones.size());
  }

  // The sounds of key i.
  std::vector<RecordedTone> Sound(std::size_t i) const {
    return {hs.speaker.tones.begin() + static_cast<std::ptrdiff_t>(toneMarks[i]),
            hs.speaker.tones.begin() + static_cast<std::ptrdiff_t>(toneMarks[i + 1])};
  }
  // The screen after key i (the final screen after the last one).
  const Console& After(std::size_t i) const {
    // After Run({KeyPgDn}) there are two screens: After(0) is screens[1], copied before ESC, and
    // After(1) the live console once the viewer has returned.
    return i + 1 < screens.size() ? screens[i + 1] : hs.platform->console;
  }

  HeadlessShell hs;
  std::string fileName;
  std::vector<Console> screens;
  std::vector<std::size_t> toneMarks;
};

// Text stands in columns 2 to 79; column 80 belongs to the position mark. Without its trailing
// blanks an empty row compares equal to an empty string.
std::string PageRow(const Console& c, int row) { return TrimRight(c.Text(row, 2, 78)); }

// The position mark: its row and glyph; nothing when column 80 shows none or
// more than one.
std::optional<std::pair<int, char>> Mark(const Console& c) {
  std::optional<std::pair<int, char>> mark;
  // The borders in rows 2 and 24 fill column 80 too, so only the 21 text rows between them are
  // searched.
  for (int row = 3; row <= 23; ++row) {
    if (c.CharAt(row, 80) == ' ') continue;
    if (mark) return std::nullopt;
    mark = std::make_pair(row, c.CharAt(row, 80));
  }
  return mark;
}

const char kDown = GlyphDown[0];
const char kUp = GlyphUp[0];
const char kUpDown = GlyphUpDown[0];

TEST(DocumentViewer, DrawsTheFramedPage) {
  Session s(Document("What is Orbidex?", 100));
  // A value other than -1, so that the check at the end shows the viewer has set it.
  s.hs.shell->state.MenuOnScreen = 6;
  s.Run({});
  const Console& c = s.screens[0];

  // 65 columns of centred title and 15 of blanks and file name fill the row's 80.
  EXPECT_EQ(c.Text(1), CenterText("What is Orbidex?", 65) + "  WHAT.DOC     ");
  EXPECT_EQ(c.Text(2), std::string(80, "▀"_cp[0]));
  EXPECT_EQ(c.Text(24), std::string(80, "▄"_cp[0]));
  EXPECT_EQ(c.Text(25), std::string("  Scroll with arrow keys (") + std::string(GlyphUpDown) +
                            "), PgUp, PgDn, HOME and END               ESC: exit  ");
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(c.Text(row, 2, 78), FitText("Line " + std::to_string(row - 2), 78));
    EXPECT_EQ(c.CharAt(row, 1), ' ');
    EXPECT_EQ(s.hs.ColoursAt(row, 1), "0/2");
    EXPECT_EQ(s.hs.ColoursAt(row, 79), "0/2");
  }
  EXPECT_EQ(Mark(c), std::make_pair(3, kDown));
  EXPECT_EQ(s.hs.ColoursAt(3, 80), "15/2");
  EXPECT_EQ(s.hs.ColoursAt(1, 1), "7/0");
  EXPECT_EQ(s.hs.ColoursAt(25, 1), "7/0");
  EXPECT_EQ(s.hs.ColoursAt(2, 1), "0/2");
  EXPECT_EQ(s.hs.ColoursAt(24, 80), "0/2");
  EXPECT_FALSE(c.CursorVisible());

  EXPECT_EQ(s.Sound(0), test::AttentionTones());  // ESC
  EXPECT_EQ(s.hs.shell->state.MenuOnScreen, -1);
  EXPECT_EQ(s.hs.screen().ScrollTop(), 1);
  EXPECT_EQ(s.hs.screen().ScrollBottom(), 25);
}

// A page shows 21 lines and a page step moves 20, so the last top line is the line count less 20.
// A step sounds a click, or the attention tones if it arrives at either end; a key that can do
// nothing sounds the alarm. HOME and END give the attention tones even if the page stays where it
// is.
TEST(DocumentViewer, KeysScrollAndSoundAsTheTableSays) {
  const auto click = test::ClickTones();
  const auto alarm = test::AlarmTones();
  const auto beep = test::AttentionTones();
  struct Step {
    std::string key;
    int topLine;  // the first text line on the page afterwards
    std::vector<RecordedTone> sound;
  };
  struct Case {
    const char* name;
    int lines;
    std::vector<Step> steps;
  };
  // In the first case PgDn from 61 would lead to 81, is held at 80 and beeps; the next one finds
  // the end already reached. In the second, PgUp from 20 would lead to 0 and stops at 1.
  const Case cases[] = {
      {"page down to the end",
       100,
       {{KeyPgDn, 21, click},
        {KeyPgDn, 41, click},
        {KeyPgDn, 61, click},
        {KeyPgDn, 80, beep},
        {KeyPgDn, 80, alarm}}},
      {"page up to the top",
       100,
       {{KeyEnd, 80, beep},
        {KeyPgUp, 60, click},
        {KeyPgUp, 40, click},
        {KeyPgUp, 20, click},
        {KeyPgUp, 1, beep},
        {KeyPgUp, 1, alarm}}},
      {"page down from 41 lines before the end",
       100,
       {{KeyEnd, 80, beep}, {KeyPgUp, 60, click}, {KeyPgDn, 80, beep}}},
      {"lines at both ends",
       100,
       {{KeyUp, 1, alarm},
        {KeyDown, 2, click},
        {KeyDown, 3, click},
        {KeyUp, 2, click},
        {KeyUp, 1, beep},
        {KeyEnd, 80, beep},
        {KeyDown, 80, alarm},
        {KeyUp, 79, click},
        {KeyDown, 80, beep},  // down on the page before the last
        {KeyDown, 80, alarm},
        {KeyHome, 1, beep}}},
      {"other keys", 100, {{"x", 1, alarm}, {KeyLeft, 1, alarm}, {KeyEnter, 1, alarm}}},
      {"exactly one page",
       21,
       {{KeyDown, 1, alarm},
        {KeyUp, 1, alarm},
        {KeyPgDn, 1, alarm},
        {KeyPgUp, 1, alarm},
        {KeyEnd, 1, beep},
        {KeyHome, 1, beep}}},
      {"one line more than a page",
       22,
       {{KeyDown, 2, beep}, {KeyPgUp, 1, beep}, {KeyPgDn, 2, beep}}},
      {"fewer lines than a page",
       5,
       {{KeyEnd, 1, beep}, {KeyDown, 1, alarm}, {KeyPgDn, 1, alarm}, {KeyHome, 1, beep}}},
      {"no index limit", 2000, {{KeyEnd, 1980, beep}, {KeyPgUp, 1960, click}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Session s(Document("Title", tc.lines));
    std::vector<std::string> keys;
    for (const Step& step : tc.steps) keys.push_back(step.key);
    s.Run(keys);
    for (std::size_t i = 0; i < tc.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Console& c = s.After(i);
      EXPECT_EQ(PageRow(c, 3), "Line " + std::to_string(tc.steps[i].topLine));
      EXPECT_EQ(s.Sound(i), tc.steps[i].sound);
      const auto mark = Mark(c);
      ASSERT_TRUE(mark);
      const int top = tc.steps[i].topLine;
      const char glyph = top == 1 ? kDown : top == tc.lines - 20 ? kUp : kUpDown;
      EXPECT_EQ(mark->second, glyph);
    }
  }
}

// L counts the title too, and the divisor is L - 4: 101 - 4 = 97. For 21 lines, 1 / 18 * 21 + 3 is
// 4.17.
TEST(DocumentViewer, PositionMarkFollowsTheTopLine) {
  // 100 lines: L = 101, row = topLine / 97 * 21 + 3, halves to even.
  Session s(Document("T", 100));
  s.Run({KeyPgDn, KeyEnd, KeyUp});
  EXPECT_EQ(Mark(s.After(0)), std::make_pair(8, kUpDown));   // 21: 7.55
  EXPECT_EQ(Mark(s.After(1)), std::make_pair(20, kUp));      // 80: 20.32
  EXPECT_EQ(Mark(s.After(2)), std::make_pair(20, kUpDown));  // 79: 20.10

  // 21 lines: L = 22, topLine 1 gives 4.17; 5 lines: L = 6 gives 13.5 -> 14.
  Session one(Document("T", 21));
  one.Run({});
  EXPECT_EQ(Mark(one.screens[0]), std::make_pair(4, kDown));
  Session few(Document("T", 5));
  few.Run({});
  EXPECT_EQ(Mark(few.screens[0]), std::make_pair(14, kDown));

  // 45 lines: L = 46; true halves go to the even row: 25 gives 15.5 -> 16,
  // 23 gives 14.5 -> 14.
  Session halves(Document("T", 45));
  halves.Run({KeyEnd, KeyUp, KeyUp});
  EXPECT_EQ(Mark(halves.After(0)), std::make_pair(16, kUp));
  EXPECT_EQ(Mark(halves.After(1)), std::make_pair(15, kUpDown));  // 24: 15
  EXPECT_EQ(Mark(halves.After(2)), std::make_pair(14, kUpDown));
}

TEST(DocumentViewer, LinesAreCutOrPaddedToTheirWidth) {
  std::string doc = "T\r\n" + std::string(100, 'x') + "\r\n";
  for (int i = 2; i <= 30; ++i) doc += "Line " + std::to_string(i) + "\r\n";
  Session s(doc);
  s.Run({KeyDown});
  EXPECT_EQ(s.screens[0].Text(3, 2, 78), std::string(78, 'x'));
  EXPECT_NE(s.screens[0].CharAt(3, 80), 'x');
  EXPECT_EQ(s.After(0).Text(3, 2, 78), FitText("Line 2", 78));  // no x left over
}

TEST(DocumentViewer, LongTitleIsNotCut) {
  // At 70 characters the title is wider than its 65 columns and runs on under the file name at
  // column 68; its first 67 stay visible, 60 A and 7 B.
  const std::string title = std::string(60, 'A') + std::string(10, 'B');
  Session s(title + "\r\nLine 1\r\n");
  s.Run({});
  const Console& c = s.screens[0];
  EXPECT_EQ(c.Text(1, 1, 67), title.substr(0, 67));
  EXPECT_EQ(c.Text(1, 68, 13), "WHAT.DOC     ");
  EXPECT_EQ(c.Text(2), std::string(80, "▀"_cp[0]));  // the wrapped blanks are covered
  EXPECT_EQ(PageRow(c, 3), "Line 1");
}

TEST(DocumentViewer, UnusualFilesShowWhatTheyHold) {
  struct Case {
    const char* name;
    std::string doc;
    std::string title;
    std::vector<std::string> rows;  // rows 3 on; the rest of the page blank
  };
  const std::string lines23 = [] {
    std::string s;
    for (int i = 1; i <= 23; ++i) s += "L" + std::to_string(i) + "\r\n";
    return s;
  }();
  // In the last case the CR is at offset 8191 and the LF at 8192. Lone CR and LF stay in the text,
  // so only the pair ends a line.
  const Case cases[] = {
      {"empty file", "", "", {}},
      {"title only", "Just a title\r\n", "Just a title", {}},
      {"title without line end", "Just a title", "Just a title", {}},
      {"last line without line end", "T\r\nOne\r\nTwo", "T", {"One", "Two"}},
      {"a line longer than a block",
       "T\r\n" + std::string(20000, 'a') + "\r\nafter\r\n",
       "T",
       {std::string(78, 'a'), "after"}},
      {"a block without any line end",
       "T\r\n" + std::string(9000, 'b') + "\r\n" + std::string(9000, 'c') + "\r\nend",
       "T",
       {std::string(78, 'b'), std::string(78, 'c'), "end"}},
      // A lone CR or LF is a character of its line, shown as its glyph.
      {"lone CR and LF", "T\r\nA\rB\r\nC\nD\r\nE\r", "T", {"A\rB", "C\nD", "E"}},
      {"control characters", "T\r\n\x01\x1a\x1b\x7f\r\n", "T", {"\x01\x1a\x1b\x7f"}},
      {"CR LF across a block boundary",
       std::string(8191, 't') + "\r\nnext\r\n",
       std::string(8191, 't'),
       {"next"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Session s(tc.doc);
    // Each document fits on one page, so END is accepted without moving and Down is refused with
    // the alarm.
    s.Run({KeyEnd, KeyDown});
    const Console& c = s.screens[0];
    EXPECT_EQ(TrimRight(c.Text(1, 1, 67)), TrimRight(CenterText(tc.title, 65)).substr(0, 67));
    for (int row = 3; row <= 23; ++row) {
      const std::size_t i = static_cast<std::size_t>(row - 3);
      EXPECT_EQ(PageRow(c, row), i < tc.rows.size() ? tc.rows[i] : "") << row;
    }
    ASSERT_TRUE(Mark(c));
    EXPECT_EQ(Mark(c)->second, kDown);
    EXPECT_EQ(s.Sound(0), test::AttentionTones());  // END stays on the only page
    EXPECT_EQ(s.Sound(1), test::AlarmTones());
    EXPECT_EQ(PageRow(s.After(1), 3), tc.rows.empty() ? "" : tc.rows[0]);
  }
}

TEST(DocumentViewer, TypeAheadIsDiscardedAfterEachKey) {
  Session s(Document("T", 100));
  test::ScriptedKeys& script = s.hs.script();
  // Three downs typed while the first page step was being shown.
  script.Type(KeyPgDn).Type(KeyDown).Type(KeyDown).Type(KeyDown);
  // ESC has to wait for the discard; queued with the rest, it would be dropped and the viewer
  // would get no key to leave by.
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEsc);
  ViewDocument(*s.hs.shell, s.fileName);
  // Had the three downs been kept, the top line would be 24.
  EXPECT_EQ(PageRow(s.hs.screen(), 3), "Line 21");
  EXPECT_TRUE(script.Finished());
}

TEST(DocumentViewer, MissingFileIsReportedByTheTroubleBox) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.script().WhenRowShows(9, " I tried to display NEED.DOC but it didn't work! ").Type(KeyEnter);
  ViewDocument(*hs.shell, "NEED.DOC");
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_EQ(hs.screen().Text(9), std::string(80, ' '));
  EXPECT_EQ(hs.ColoursAt(9, 1), "14/4");  // cleared in the attention colours
  EXPECT_EQ(hs.shell->state.MenuOnScreen, -1);
  EXPECT_NE(hs.shell->state.LastErrorCode, 0);
}

TEST(DocumentViewer, AFileOnAFailingDeviceIsReportedByTheTroubleBox) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  // The file exists, so the failure can come from the injected fault alone.
  hs.dir.Write("HOW.DOC", Document("How", 30));
  test::InjectedFaults faults;
  faults.Fail(FileCall::kOpenRead, "HOW.DOC", err::kDeviceIo);
  hs.platform->files.SetFaults(&faults);
  hs.script().WhenRowShows(9, " I tried to display HOW.DOC but it didn't work! ").Type(KeyEnter);
  ViewDocument(*hs.shell, "HOW.DOC");
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kDeviceIo);
  EXPECT_EQ(faults.Calls(FileCall::kReadAt, "HOW.DOC"), 0);
}

// The index is built in reads of 256 KiB; the second one fails. The lines
// the first one ended stay viewable, the failure is recorded.
TEST(DocumentViewer, AReadFailingWhileIndexingKeepsWhatWasIndexed) {
  // The index takes the file a megabyte at a time.
  const std::string doc = Document("T", 120000);
  constexpr std::size_t kFirstRead = 1 << 20;
  ASSERT_GT(doc.size(), kFirstRead);
  const std::string firstPart = doc.substr(0, kFirstRead);
  // The first read ends at an arbitrary byte. The last CR LF in it ends the last line that was
  // read whole; the search for that line's start begins one byte earlier, so as not to find the
  // same CR LF again.
  const std::size_t lastEnd = firstPart.rfind("\r\n");
  const std::size_t lastStart = firstPart.rfind("\r\n", lastEnd - 1) + 2;
  const std::string lastIndexed = firstPart.substr(lastStart, lastEnd - lastStart);

  Session s(doc);
  test::InjectedFaults faults;
  // Only the second read fails; the later ones, for the title and the pages, succeed again.
  faults.FailNth(FileCall::kReadAt, "WHAT.DOC", err::kDiskMedia, 2);
  s.hs.platform->files.SetFaults(&faults);
  s.Run({KeyEnd});
  EXPECT_EQ(PageRow(s.screens[0], 3), "Line 1");
  EXPECT_EQ(PageRow(s.After(0), 23), lastIndexed);
  // With some 88,300 lines indexed, the formula of the position test gives 23.996, which rounds to
  // 24; the mark is held on the last text row, 23.
  EXPECT_EQ(Mark(s.After(0)), std::make_pair(23, kUp));
  EXPECT_EQ(s.hs.shell->state.LastErrorCode, err::kDiskMedia);
}

TEST(DocumentViewer, APageThatCannotBeReadShowsBlankAndTheNextKeyReadsAgain) {
  Session s(Document("T", 100));
  test::InjectedFaults faults;
  // Reads: the index, the title, the first page, then the page of PgDn.
  faults.FailNth(FileCall::kReadAt, "WHAT.DOC", err::kDiskMedia, 4);
  s.hs.platform->files.SetFaults(&faults);
  s.Run({KeyPgDn, KeyDown});
  EXPECT_EQ(PageRow(s.screens[0], 3), "Line 1");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(PageRow(s.After(0), row), "") << row;
  // PgDn moved the top line to 21 although its read failed, so Down goes on to 22.
  EXPECT_EQ(PageRow(s.After(1), 3), "Line 22");
  EXPECT_EQ(s.hs.shell->state.LastErrorCode, err::kDiskMedia);
}

// Offsets count from 1: the start of each text line, then the place where one more would start, so
// there is one entry more than lines. A missing final line end is counted as if it were there.
// Both "T\r\nab", 5 + 2 + 1, and "T\r\nab\r", 6 + 1 + 1, end in 8.
TEST(LineIndex, EntriesMarkTheLineStarts) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::int64_t> starts;
    std::int64_t length = -1;  // the length the viewer took, when not the file's
  };
  const Case cases[] = {
      {"empty", "", {3}},
      {"title only", "Title\r\n", {8}},
      {"title without line end", "Title", {8}},
      {"two lines", "T\r\nab\r\ncd\r\n", {4, 8, 12}},
      {"last line without line end", "T\r\nab", {4, 8}},
      {"CR as the last byte", "T\r\nab\r", {4, 8}},
      {"lone CR", "T\r\na\rb\r\n", {4, 9}},
      // Whole 64-byte stretches are scanned at once, the rest byte by byte.
      {"CR LF across a stretch and in the rest",
       std::string(63, 'x') + "\r\n" + std::string(60, 'y') + "\r\nz\r\n",
       {66, 128, 131}},
      {"CR LF across blocks", std::string(8191, 'x') + "\r\nab\r\n", {8194, 8198}},
      {"lone CR at a block end", std::string(8191, 'x') + "\rab\r\n", {8197}},
      // The scan reads 32 blocks at a time: the same across that edge.
      {"CR LF across reads", std::string(262143, 'x') + "\r\nab\r\n", {262146, 262150}},
      {"lone CR at a read end", std::string(262143, 'x') + "\rab\r\n", {262149}},
      {"long line", "T\r\n" + std::string(20000, 'a') + "\r\nb\r\n", {4, 20006, 20009}},
      {"file shorter than its length", "T\r\nab\r\n", {4, 8}, 100},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    test::TempDir dir;
    dir.Write("DOC", tc.bytes);
    DosFiles files(dir.str());
    RawFile file;
    ASSERT_EQ(file.Open(files, "DOC"), 0);
    std::vector<std::int64_t> starts;
    const std::int64_t length =
        tc.length >= 0 ? tc.length : static_cast<std::int64_t>(tc.bytes.size());
    EXPECT_EQ(BuildLineIndex(file, length, starts), 0);
    EXPECT_EQ(starts, tc.starts);
  }
}

TEST(LineIndex, AFailingReadKeepsNoPartialLine) {
  RawFile unopened;
  // Old entries must go. The single entry, 10 + 2 + 1 = 13, takes the whole length as title, so no
  // text line follows.
  std::vector<std::int64_t> starts{1, 2, 3};
  EXPECT_NE(BuildLineIndex(unopened, 10, starts), 0);
  EXPECT_EQ(starts, std::vector<std::int64_t>{13});  // no text lines
}

}  // namespace
}  // namespace orbidex
