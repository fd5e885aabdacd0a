/*
 * Drives LineFieldEdit with scripted keys and compares the text it returns, the key that ended it
 * and what it leaves on the screen. The script's When conditions look at the screen while the edit
 * is waiting, which is how the status row and cursor shape are checked in mid-edit. The insert or
 * overwrite mode lives in the shell state and carries over from one call to the next, so a test
 * that depends on it sets it or uses a fresh shell.
 */
#include "ui/line_field_editor.h"

#include <gtest/gtest.h>

#include "headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// One edit from start to end: the field opens with initial cut to width, receives keys, and must
// give result and endKey. The last key in keys has to be one that ends the edit.
struct EditCase {
  const char* name;
  std::string initial;
  int width;
  std::vector<std::string> keys;
  std::string result;
  std::string endKey;
  bool overwrite = false;
};

// The cursor starts on cell 1 and cells count from 1. In "backspace removes the one before", two
// KeyRight presses reach cell 3, so Backspace takes out "b" and "ac" remains. On a full field in
// insert mode, "Z" typed on cell 6 pushes the old "f" out and gives "abcdeZ".
TEST(LineFieldEdit, KeysEditTheField) {
  const std::vector<EditCase> cases = {
      {"enter keeps the text", "Easter", 42, {KeyEnter}, "Easter", KeyEnter},
      {"long initial is cut", "1234567890", 6, {KeyEnter}, "123456", KeyEnter},
      {"esc empties", "Easter", 42, {"x", KeyEsc}, "", KeyEsc},
      {"insert at the start", "bc", 6, {"a", KeyEnter}, "abc", KeyEnter},
      {"overwrite at the start", "bc", 6, {"a", KeyEnter}, "ac", KeyEnter, true},
      {"end on blanks goes to 1", "", 6, {KeyEnd, "z", KeyEnter}, "z", KeyEnter},
      {"end on a full field stays on the last cell",
       "abcdef",
       6,
       {KeyEnd, "Z", KeyEnter},
       "abcdeZ",
       KeyEnter},
      {"typing on the last cell in overwrite mode",
       "abcdef",
       6,
       {KeyEnd, "X", "Y", KeyEnter},
       "abcdeY",
       KeyEnter,
       true},
      {"backspace at 1 does nothing", "abc", 6, {KeyBackspace, KeyEnter}, "abc", KeyEnter},
      {"backspace removes the one before",
       "abc",
       6,
       {KeyRight, KeyRight, KeyBackspace, KeyEnter},
       "ac",
       KeyEnter},
      {"del at the last position blanks it",
       "abcdef",
       6,
       {KeyEnd, KeyDel, KeyEnter},
       "abcde",
       KeyEnter},
      {"ctrl+end erases the rest",
       "abcdef",
       6,
       {KeyRight, KeyRight, KeyCtrlEnd, KeyEnter},
       "ab",
       KeyEnter},
      {"left stops at 1, home",
       "abc",
       6,
       {KeyLeft, KeyLeft, "x", KeyHome, "y", KeyEnter},
       "yxabc",
       KeyEnter},
      {"up returns the edited text", "abc", 6, {"q", KeyUp}, "qabc", KeyUp},
      {"a function key ends the edit", "abc", 6, {KeyF5}, "abc", KeyF5},
      {"code page letters are typed",
       "abc",
       6,
       {"\x82", "\x94", KeyEnter},
       "\x82\x94"
       "abc",
       KeyEnter},
      {"a character the code page lacks is not taken",
       "abc",
       6,
       {"x", KeyNoCharacter, "y", KeyEnter},
       "xyabc",
       KeyEnter},
      {"a control character ends the edit", "abc", 6, {"\x01"}, "abc", "\x01"},
      {"trailing blanks are removed", "ab   ", 6, {KeyEnter}, "ab", KeyEnter},
  };
  for (const EditCase& c : cases) {
    HeadlessShell hs;
    ApplyColourScheme(*hs.shell);
    // Despite its name, a true FieldInsertMode means overwrite: typing "a" over "bc" then gives
    // "ac" instead of "abc".
    hs.shell->state.FieldInsertMode = c.overwrite;
    for (const std::string& k : c.keys) hs.script().Type(k);
    hs.screen().Locate(9, 11);
    std::string key;
    EXPECT_EQ(LineFieldEdit(*hs.shell, c.initial, c.width, key), c.result) << c.name;
    EXPECT_EQ(key, c.endKey) << c.name;
  }
}

TEST(LineFieldEdit, StatusRowModeAndScreenAfterTheEdit) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  Console& screen = hs.screen();
  hs.script()
      .When([](const Console& c) {
        // The status text names the mode that INS would switch to and then the current one, so
        // "now push" is insert mode with the low cursor.
        return c.Text(25, 67, 14) == "over, now push" && c.GetCursorShape() == CursorShape::kLow;
      })
      .Type(KeyIns)
      .When([](const Console& c) {
        return c.Text(25, 67, 14) == "push, now over" &&
               c.GetCursorShape() == CursorShape::kFullBlock;
      })
      .Type("Z")
      .Type(KeyEsc);
  screen.Locate(5, 9);
  std::string key;
  // ESC returns an empty string even though "Z" was typed, while the screen goes back to the
  // initial text.
  EXPECT_EQ(LineFieldEdit(*hs.shell, "910704", 6, key), "");
  EXPECT_EQ(screen.Text(25, 1, 18), std::string(18, ' '));
  EXPECT_EQ(screen.Text(5, 9, 6), "910704");     // ESC shows the initial text again
  EXPECT_TRUE(hs.shell->state.FieldInsertMode);  // the mode outlives the call
  EXPECT_EQ(hs.ColoursAt(5, 9), "11/1");

  // The next call starts in the mode last chosen.
  hs.script()
      .When([](const Console& c) { return c.Text(25, 67, 14) == "push, now over"; })
      .Type(KeyEnter);
  screen.Locate(13, 11);
  LineFieldEdit(*hs.shell, "", 30, key);
}

// A character the code page cannot hold sounds the alarm and the edit goes
// on; a caller reopening the field after a key it refuses can have the
// cursor where the typing stopped.
TEST(LineFieldEdit, GoesOnAfterTheAlarmAndWhereTheCursorWas) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  hs.script().Type("J").Type("\x94").Type(KeyNoCharacter).Type(KeyF5);
  hs.screen().Locate(3, 20);
  std::string key;
  std::size_t cursor = 1;
  EXPECT_EQ(LineFieldEdit(*hs.shell, "", 38, key, &cursor), "J\x94");
  EXPECT_EQ(key, KeyF5);
  // The cursor position counts from 1 and points past the typing: two characters were accepted and
  // the refused one did not move it, hence 3.
  EXPECT_EQ(cursor, 3u);
  EXPECT_EQ(hs.speaker.tones, test::AlarmTones());

  hs.script().Type("r").Type("g").Type(KeyEnter);
  // Starting from cell 3, "r" and "g" land after the existing two characters; from cell 1 they
  // would have gone in front of them.
  EXPECT_EQ(LineFieldEdit(*hs.shell, "J\x94", 38, key, &cursor), "J\x94rg");
  EXPECT_EQ(cursor, 5u);
  // Never beyond the field.
  cursor = 99;
  // A cursor of 99 is pulled back to cell 3, the last of this field, so "!" replaces the "c".
  hs.script().Type("!").Type(KeyEnter);
  EXPECT_EQ(LineFieldEdit(*hs.shell, "abc", 3, key, &cursor), "ab!");
}

TEST(LineFieldEdit, StatusTextIsExact) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  hs.script()
      .When([&](const Console& c) {
        // The expectations sit inside the condition because the status row has to be read while
        // the edit is still open.
        EXPECT_EQ(c.Text(25, 1, 66),
                  "ENT:done ESC:exit \x1A/\x1B/HOME/END:cursor DEL/BKSP/CTRL+END:erase INS:");
        EXPECT_EQ(hs.ColoursAt(25, 1), "0/2");
        return true;
      })
      .Type(KeyEnter);
  std::string key;
  LineFieldEdit(*hs.shell, "", 6, key);
}

}  // namespace
}  // namespace orbidex
