/*
 * Feeds terminal byte sequences to KeyParser and compares the keys that come out. One table of
 * cases serves two tests, first with each input in one piece and then byte by byte, so a new row
 * is checked both ways. Feed takes bytes, Next hands out finished keys, and Flush stands for a
 * pause in the input, which settles whatever is still held. The remaining tests follow that held
 * state through pauses, Clear and a sequence without an end.
 */
#include "platform/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace orbidex {
namespace {

// Equality includes the shifted flag, so a case that expects {"x"} fails if the parser reports x
// as modified.
struct Key {
  std::string text;
  bool shifted = false;
  bool operator==(const Key&) const = default;
};

void PrintTo(const Key& key, std::ostream* os) {
  *os << '"';
  // The loop goes through unsigned char because a signed char above 0x7f would print as a long
  // negative value in hex. std::hex stays set on a stream, hence the std::dec.
  for (unsigned char c : key.text) *os << "\\x" << std::hex << static_cast<int>(c) << std::dec;
  *os << '"' << (key.shifted ? " shifted" : "");
}

// Takes keys until Next has none ready. Bytes still held stay in the parser, so a later call
// returns only what was finished since.
std::vector<Key> Drain(KeyParser& parser) {
  std::vector<Key> keys;
  while (auto key = parser.Next()) keys.push_back({key->text, key->shifted});
  return keys;
}

// The bytes fed in one piece, then the input pauses.
std::vector<Key> Parse(const std::string& bytes) {
  // A new parser for each input keeps held bytes from leaking into the next case. Without the
  // Flush a lone ESC would never come out.
  KeyParser parser;
  parser.Feed(bytes);
  parser.Flush();
  return Drain(parser);
}

struct Case {
  const char* name;
  std::string bytes;
  // An empty list means that the bytes must vanish without giving a key.
  std::vector<Key> keys;
};

// A std::string, so that + can join it to literals. Keeping it apart also stops a following hex
// digit from being read as part of the \x1b escape. It must stay above kCases, which is built from
// it at start-up.
const std::string Esc = "\x1b";
// The flag stands for Shift, Ctrl or Alt alike. Shift+TAB is expected without it, as it has an
// extended key of its own.
Key Shifted(const std::string& text) { return {text, true}; }

// Some literals are split in two, as in "\xc3" "a", because an a or b straight after a hex escape
// would be taken as another digit. For a modified key the number after the semicolon tells which
// modifier: ESC [97;5u is letter 97, a, with Ctrl, and gives \x01, while ESC [1;5F is Ctrl+END and
// ESC [1;2F plain END, both marked shifted. When adding a row for an ignored sequence, end it with
// an ordinary key such as k, to show that nothing after the sequence is lost.
const std::vector<Case> kCases = {
    // Ordinary keys and the control keys the system knows.
    {"letters", "aZ5 ", {{"a"}, {"Z"}, {"5"}, {" "}}},
    {"enter as CR", "\r", {{KeyEnter}}},
    {"enter as LF", "\n", {{KeyEnter}}},
    {"backspace as DEL", "\x7f", {{KeyBackspace}}},
    {"backspace as BS", "\x08", {{KeyBackspace}}},
    {"tab and ctrl letters", "\t\x01\x1a", {{KeyTab}, {"\x01"}, {"\x1a"}}},
    {"ctrl space", std::string(1, '\0'), {{ExtendedKey(3)}}},
    // Cursor keys in normal and application mode.
    {"arrows CSI",
     Esc + "[A" + Esc + "[B" + Esc + "[C" + Esc + "[D",
     {{KeyUp}, {KeyDown}, {KeyRight}, {KeyLeft}}},
    {"arrows SS3",
     Esc + "OA" + Esc + "OB" + Esc + "OC" + Esc + "OD",
     {{KeyUp}, {KeyDown}, {KeyRight}, {KeyLeft}}},
    {"home and end, xterm",
     Esc + "[H" + Esc + "[F" + Esc + "OH" + Esc + "OF",
     {{KeyHome}, {KeyEnd}, {KeyHome}, {KeyEnd}}},
    {"home and end, vt220 and rxvt",
     Esc + "[1~" + Esc + "[4~" + Esc + "[7~" + Esc + "[8~",
     {{KeyHome}, {KeyEnd}, {KeyHome}, {KeyEnd}}},
    {"editing keys",
     Esc + "[2~" + Esc + "[3~" + Esc + "[5~" + Esc + "[6~",
     {{KeyIns}, {KeyDel}, {KeyPgUp}, {KeyPgDn}}},
    // Function keys.
    {"F1-F4 SS3",
     Esc + "OP" + Esc + "OQ" + Esc + "OR" + Esc + "OS",
     {{KeyF1}, {KeyF2}, {KeyF3}, {KeyF4}}},
    {"F1-F5 vt220",
     Esc + "[11~" + Esc + "[12~" + Esc + "[13~" + Esc + "[14~" + Esc + "[15~",
     {{KeyF1}, {KeyF2}, {KeyF3}, {KeyF4}, {KeyF5}}},
    {"F6-F10",
     Esc + "[17~" + Esc + "[18~" + Esc + "[19~" + Esc + "[20~" + Esc + "[21~",
     {{KeyF6}, {KeyF7}, {KeyF8}, {KeyF9}, {KeyF10}}},
    {"F1-F5 Linux console",
     Esc + "[[A" + Esc + "[[B" + Esc + "[[C" + Esc + "[[D" + Esc + "[[E",
     {{KeyF1}, {KeyF2}, {KeyF3}, {KeyF4}, {KeyF5}}},
    {"F11 F12", Esc + "[23~" + Esc + "[24~", {{ExtendedKey(133)}, {ExtendedKey(134)}}},
    // Ctrl+END in its spellings; other modifiers give the plain key.
    {"ctrl end xterm", Esc + "[1;5F", {Shifted(KeyCtrlEnd)}},
    {"ctrl end old xterm", Esc + "[5F", {Shifted(KeyCtrlEnd)}},
    {"ctrl end vt220", Esc + "[4;5~" + Esc + "[8;5~", {Shifted(KeyCtrlEnd), Shifted(KeyCtrlEnd)}},
    {"ctrl end rxvt", Esc + "[8^" + Esc + "[8@", {Shifted(KeyCtrlEnd), Shifted(KeyCtrlEnd)}},
    {"ctrl end SS3", Esc + "O5F", {Shifted(KeyCtrlEnd)}},
    {"shift end is end", Esc + "[1;2F" + Esc + "[8$", {Shifted(KeyEnd), Shifted(KeyEnd)}},
    {"modified arrows",
     Esc + "[1;2A" + Esc + "[1;3B" + Esc + "[1;5C" + Esc + "[1;8D",
     {Shifted(KeyUp), Shifted(KeyDown), Shifted(KeyRight), Shifted(KeyLeft)}},
    {"modified F keys",
     Esc + "[1;2P" + Esc + "[20;5~" + Esc + "O2R",
     {Shifted(KeyF1), Shifted(KeyF9), Shifted(KeyF3)}},
    {"shift tab", Esc + "[Z", {{ExtendedKey(15)}}},
    // ESC: alone, and modified where the terminal tells.
    {"lone ESC", Esc, {{KeyEsc}}},
    {"alt ESC", Esc + Esc, {Shifted(KeyEsc)}},
    {"modifyOtherKeys ESC",
     Esc + "[27;2;27~" + Esc + "[27;5;27~",
     {Shifted(KeyEsc), Shifted(KeyEsc)}},
    {"CSI u ESC", Esc + "[27u" + Esc + "[27;3u", {{KeyEsc}, Shifted(KeyEsc)}},
    {"alt ESC then a letter", Esc + Esc + "x", {Shifted(KeyEsc), {"x"}}},
    {"alt arrow", Esc + Esc + "[A", {Shifted(KeyUp)}},
    {"alt letters and digits",
     Esc + "x" + Esc + "Q" + Esc + "1",
     {Shifted(ExtendedKey(45)), Shifted(ExtendedKey(16)), Shifted(ExtendedKey(120))}},
    {"CSI u letters", Esc + "[97;5u" + Esc + "[13;2u", {Shifted("\x01"), Shifted(KeyEnter)}},
    // Typed characters beyond ASCII become CP437.
    {"approx", "\xe2\x89\x88", {{"\xf7"}}},
    {"e acute", "\xc3\xa9", {{"\x82"}}},
    {"box and block", "\xe2\x95\x90\xe2\x96\x91", {{"\xcd"}, {"\xb0"}}},
    {"umlauts",
     "J\xc3\xb6rg M\xc3\xbcller",
     {{"J"}, {"\x94"}, {"r"}, {"g"}, {" "}, {"M"}, {"\x81"}, {"l"}, {"l"}, {"e"}, {"r"}}},
    // What the code page lacks comes as its look-alike.
    {"look-alikes",
     "S\xc3\xa3o \xc3\xb8\xc5\x82\xc5\x93",
     {{"S"}, {"a"}, {"o"}, {" "}, {"o"}, {"l"}, {"o"}, {"e"}}},
    {"vietnamese", "\xe1\xbb\x87", {{"e"}}},
    {"CSI u characters", Esc + "[246u" + Esc + "[227u", {{"\x94"}, {"a"}}},
    // Neither: the key a field answers with the alarm.
    {"no CP437 glyph",
     "\xe2\x82\xac"
     "a",
     {{KeyNoCharacter}, {"a"}}},
    {"a four-byte character", "\xf0\x9f\x98\x80", {{KeyNoCharacter}}},
    {"glyph on a control byte", "\xe2\x86\x90\xe2\x99\xaa", {{KeyNoCharacter}, {KeyNoCharacter}}},
    {"overlong form", "\xe0\x81\x81", {}},
    {"stray continuation",
     "\x80\xbf"
     "b",
     {{"b"}}},
    {"broken character",
     "\xc3"
     "a",
     {{"a"}}},
    {"cut at the pause", "\xe2\x89", {}},
    {"alt accented", Esc + "\xc3\xa9" + "c", {{"c"}}},
    // Unknown sequences vanish whole.
    {"unknown CSI", Esc + "[99~" + Esc + "[E" + "k", {{"k"}}},
    {"private CSI", Esc + "[?1;2c" + Esc + "[<0;3;4M" + "k", {{"k"}}},
    {"unknown SS3", Esc + "OE" + Esc + "Oz" + "k", {{"k"}}},
    {"broken CSI", Esc + "[1;" + "\r", {{KeyEnter}}},
    {"cut CSI at the pause", Esc + "[1;5", {}},
    {"cut ESC [ at the pause", Esc + "[", {}},
    {"unknown alt key", Esc + "\r" + Esc + "!" + "k", {{"k"}}},
    {"keypad application mode",
     Esc + "Op" + Esc + "Oy" + Esc + "Ok" + Esc + "OM",
     {{"0"}, {"9"}, {"+"}, {KeyEnter}}},
};

TEST(KeyParserTest, TurnsBytesIntoKeys) {
  for (const Case& c : kCases) EXPECT_EQ(Parse(c.bytes), c.keys) << c.name;
}

// However the bytes are split into reads, the keys are the same.
TEST(KeyParserTest, KeysDoNotDependOnHowInputIsSplit) {
  for (const Case& c : kCases) {
    KeyParser parser;
    // std::string(1, b) keeps the zero byte of the ctrl space case, which a C string would drop.
    // Flushing inside the loop would break sequences apart: ESC [ A would become three keys
    // instead of KeyUp.
    for (char b : c.bytes) parser.Feed(std::string(1, b));
    parser.Flush();
    EXPECT_EQ(Drain(parser), c.keys) << c.name;
  }
}

TEST(KeyParserTest, HoldsEscUntilTheInputPauses) {
  KeyParser parser;
  parser.Feed(Esc);
  EXPECT_FALSE(parser.Next());
  EXPECT_TRUE(parser.Holding());
  parser.Feed("[");
  EXPECT_FALSE(parser.Next());
  parser.Feed("B");
  EXPECT_EQ(Drain(parser), std::vector<Key>{{KeyDown}});
  EXPECT_FALSE(parser.Holding());

  // The q comes out at once though an ESC is held behind it; only the ESC needs the pause.
  parser.Feed("q" + Esc);
  EXPECT_EQ(Drain(parser), std::vector<Key>{{"q"}});
  parser.Flush();
  EXPECT_EQ(Drain(parser), std::vector<Key>{{KeyEsc}});
  // After the pause, what follows stands on its own.
  parser.Feed("[A");
  EXPECT_EQ(Drain(parser), (std::vector<Key>{{"["}, {"A"}}));
}

TEST(KeyParserTest, ClearForgetsHeldBytesAndKeys) {
  KeyParser parser;
  // Leaves two finished keys and an open ESC [ in the parser. If Clear kept the open part, the A
  // fed next would complete it and give KeyUp.
  parser.Feed("ab" + Esc + "[");
  parser.Clear();
  EXPECT_FALSE(parser.Holding());
  parser.Feed("A");
  EXPECT_EQ(Drain(parser), std::vector<Key>{{"A"}});
}

// A sequence that never ends is given up instead of holding input back.
TEST(KeyParserTest, GivesUpAnEndlessSequence) {
  KeyParser parser;
  // Digits never end such a sequence but a letter does, so a parser still collecting would swallow
  // the x as its last byte.
  parser.Feed(Esc + "[" + std::string(200, '1'));
  parser.Feed("x");
  const std::vector<Key> keys = Drain(parser);
  // Must stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), Key{"x"});
  // Some of the digits may come out as ordinary keys, but the ESC that began the sequence must not
  // turn into an ESC key.
  for (const Key& key : keys) EXPECT_NE(key.text, KeyEsc);
}

}  // namespace
}  // namespace orbidex
