#include "platform/key_parser.h"

#include <array>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/look_alikes.h"
#include "platform/text.h"

namespace orbidex {

namespace {

// What one look at the held bytes found: how many bytes make the next key
// (0: more input is needed to tell) and the keys they make, none when those
// bytes are swallowed (a look-alike may be two letters: "oe" for œ).
struct Scan {
  std::size_t length = 0;
  std::vector<KeyEvent> keys;
};

Scan Wait() { return {}; }
Scan Swallow(std::size_t length) { return {length, {}}; }
Scan Take(std::size_t length, std::optional<std::string> text, bool shifted = false) {
  if (!text) return Swallow(length);
  return {length, {KeyEvent{std::move(*text), shifted}}};
}

// A typed character beyond ASCII: its CP437 byte, else its plain
// look-alike, else the key that tells a field it cannot be taken. Glyphs
// that stand on control bytes (♪ is CHR 13, ← CHR 27) would pose as ENTER
// or ESC, so they cannot be typed either.
Scan TakeCharacter(std::size_t length, char32_t cp, bool shifted = false) {
  const int b = Cp437FromCodePoint(cp);
  if (b >= 0x20) return Take(length, std::string(1, static_cast<char>(b)), shifted);
  const std::string_view plain = b < 0 ? PlainLookAlike(cp) : std::string_view();
  if (plain.empty()) return Take(length, KeyNoCharacter, shifted);
  Scan scan{length, {}};
  for (const char c : plain) scan.keys.push_back({std::string(1, c), shifted});
  return scan;
}

// A sequence that runs on this long without ending is noise.
constexpr std::size_t kMaxSequence = 64;

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Modifiers as xterm encodes them in a parameter: 1 + a bit set of Shift 1,
// Alt 2, Ctrl 4 (Meta 8).
struct Modifiers {
  bool any = false;
  bool alt = false;
  bool ctrl = false;
};

Modifiers FromParameter(int m) {
  const int bits = m > 1 ? m - 1 : 0;
  return {bits != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The keys an Alt chord makes on the PC keyboard: letters by their scan
// codes, the digit row from 120.
std::optional<std::string> AltKey(unsigned char c) {
  static constexpr std::array<unsigned char, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                                36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                                31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return ExtendedKey(kLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return ExtendedKey(kLetterScan[c - 'A']);
  if (c >= '1' && c <= '9') return ExtendedKey(120 + (c - '1'));
  if (c == '0') return ExtendedKey(129);
  if (c == '-') return ExtendedKey(130);
  if (c == '=') return ExtendedKey(131);
  return std::nullopt;
}

std::string ControlKey(unsigned char b) {
  if (b == '\r' || b == '\n') return KeyEnter;
  if (b == 0x08 || b == 0x7F) return KeyBackspace;
  if (b == 0) return ExtendedKey(3);  // Ctrl+@ on the PC
  return std::string(1, static_cast<char>(b));
}

// Numeric parameters separated by ";" (a ":" sub-parameter is ignored).
// Nothing for a private sequence ("<", "=", ">", "?"), which no key sends.
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> values;
  if (text.empty()) return values;
  values.push_back(0);
  bool inSub = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (IsDigit(c)) {
      if (!inSub && values.back() < 100000) values.back() = values.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// A final letter shared by CSI and SS3 sequences.
std::optional<std::string> LetterKey(char final, bool ctrl) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F': return ctrl ? KeyCtrlEnd : KeyEnd;
    case 'P': return KeyF1;
    case 'Q': return KeyF2;
    case 'R': return KeyF3;
    case 'S': return KeyF4;
    case 'Z': return ExtendedKey(15);  // Shift+Tab
    default: return std::nullopt;
  }
}

// The numbered keys of "ESC [ n ~" (vt220, xterm, the Linux console, rxvt).
std::optional<std::string> NumberedKey(int code, bool ctrl) {
  switch (code) {
    case 1:
    case 7: return KeyHome;
    case 2: return KeyIns;
    case 3: return KeyDel;
    case 4:
    case 8: return ctrl ? KeyCtrlEnd : KeyEnd;
    case 5: return KeyPgUp;
    case 6: return KeyPgDn;
    case 23: return ExtendedKey(133);  // F11
    case 24: return ExtendedKey(134);  // F12
    default: break;
  }
  if (code >= 11 && code <= 15) return ExtendedKey(59 + (code - 11));  // F1-F5
  if (code >= 17 && code <= 21) return ExtendedKey(64 + (code - 17));  // F6-F10
  return std::nullopt;
}

// A key given by its character code with modifiers (xterm's
// modifyOtherKeys "ESC [ 27 ; m ; c ~" and the "ESC [ c ; m u" form).
Scan CodeKey(std::size_t length, int code, Modifiers mods) {
  if (code <= 0) return Swallow(length);
  if (code == 27) return Take(length, KeyEsc, mods.any);
  if (code == 13) return Take(length, KeyEnter, mods.any);
  if (code == 9) return Take(length, KeyTab, mods.any);
  if (code == 8 || code == 127) return Take(length, KeyBackspace, mods.any);
  if (code < 0x20) return Take(length, ControlKey(static_cast<unsigned char>(code)), mods.any);
  if (code < 0x7F) {
    const auto c = static_cast<unsigned char>(code);
    if (mods.alt) return Take(length, AltKey(c), true);
    if (mods.ctrl && ((c >= 'a' && c <= 'z') || (c >= '@' && c <= '_')))
      return Take(length, std::string(1, static_cast<char>(c & 0x1F)), true);
    return Take(length, std::string(1, static_cast<char>(c)), mods.any);
  }
  if (mods.alt) return Swallow(length);
  return TakeCharacter(length, static_cast<char32_t>(code), mods.any);
}

Scan CsiKey(std::size_t length, std::string_view parameterText, char final) {
  const auto p = Parameters(parameterText);
  if (!p) return Swallow(length);
  const auto at = [&](std::size_t i) { return i < p->size() ? (*p)[i] : 0; };
  switch (final) {
    case '~': {
      if (at(0) == 27 && p->size() >= 3) return CodeKey(length, at(2), FromParameter(at(1)));
      const Modifiers mods = FromParameter(at(1));
      return Take(length, NumberedKey(at(0), mods.ctrl), mods.any);
    }
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl+Shift
      return Take(length, NumberedKey(at(0), true), true);
    case '$':  // rxvt: Shift
      return Take(length, NumberedKey(at(0), false), true);
    case 'u': return CodeKey(length, at(0), FromParameter(at(1)));
    default: {
      // "ESC [ 1 ; 5 F"; older xterms sent the modifier alone, "ESC [ 5 F".
      const int m = p->size() >= 2 ? at(1) : at(0);
      const Modifiers mods = FromParameter(m);
      return Take(length, LetterKey(final, mods.ctrl), mods.any);
    }
  }
}

// The keypad in application mode, "ESC O" and a letter.
std::optional<std::string> KeypadKey(char final) {
  if (final == 'M') return KeyEnter;
  if (final == 'X') return std::string("=");
  if (final >= 'j' && final <= 'y') {
    static constexpr std::string_view kKeys = "*+,-./0123456789";
    return std::string(1, kKeys[static_cast<std::size_t>(final - 'j')]);
  }
  return std::nullopt;
}

// The length of the UTF-8 character at s[at] (0 while it is incomplete and
// more may come) and whether it is well formed.
struct Utf8Run {
  std::size_t length = 0;
  bool valid = false;
};

Utf8Run ScanUtf8(std::string_view s, std::size_t at, bool paused) {
  const unsigned char b = Byte(s, at);
  const std::size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
  if (n == 0) return {1, false};
  for (std::size_t k = 1; k < n; ++k) {
    if (at + k >= s.size()) return {paused ? k : 0, false};
    if ((Byte(s, at + k) & 0xC0) != 0x80) return {k, false};
  }
  return {n, true};
}

// A typed character beyond ASCII, at s[at]; with Alt it is swallowed.
Scan ScanCharacter(std::string_view s, std::size_t at, bool paused, bool alt) {
  const Utf8Run run = ScanUtf8(s, at, paused);
  if (run.length == 0) return Wait();
  const std::size_t end = at + run.length;
  if (!run.valid || alt) return Swallow(end);
  std::size_t i = 0;
  const char32_t cp = DecodeUtf8(s.substr(at, run.length), i);
  // An overlong form would pose as ASCII.
  if (cp < 0x80) return Swallow(end);
  return TakeCharacter(end, cp);
}

// Parameters and a final byte after "ESC [" (from s[start]).
Scan ScanCsi(std::string_view s, std::size_t start, bool paused) {
  if (start >= s.size()) return paused ? Swallow(s.size()) : Wait();
  if (s[start] == '[') {  // the Linux console's F1-F5: "ESC [ [ A".."E"
    if (start + 1 >= s.size()) return paused ? Swallow(s.size()) : Wait();
    const unsigned char c = Byte(s, start + 1);
    if (c >= 'A' && c <= 'E') return Take(start + 2, ExtendedKey(59 + (c - 'A')));
    return Swallow(c < 0x20 || c >= 0x7F ? start + 1 : start + 2);
  }
  std::size_t j = start;
  while (j < s.size()) {
    const unsigned char c = Byte(s, j);
    if (c == '$') break;  // rxvt's Shift mark ends its sequences
    if (c < 0x20 || c > 0x3F) break;
    ++j;
  }
  if (j >= s.size()) return paused || j - start > kMaxSequence ? Swallow(j) : Wait();
  const unsigned char c = Byte(s, j);
  // A control or a byte beyond ASCII breaks the sequence off.
  if (c < 0x40 && c != '$') return Swallow(j);
  if (c > 0x7E) return Swallow(j);
  return CsiKey(j + 1, s.substr(start, j - start), static_cast<char>(c));
}

// An optional modifier and a final letter after "ESC O" (from s[start]).
Scan ScanSs3(std::string_view s, std::size_t start, bool paused) {
  std::size_t j = start;
  while (j < s.size() && (IsDigit(s[j]) || s[j] == ';')) ++j;
  if (j >= s.size()) return paused || j - start > kMaxSequence ? Swallow(j) : Wait();
  const unsigned char c = Byte(s, j);
  if (c < 0x20 || c >= 0x7F) return Swallow(j);
  const auto p = Parameters(s.substr(start, j - start));
  const Modifiers mods = FromParameter(p && !p->empty() ? p->back() : 1);
  const char final = static_cast<char>(c);
  if (auto key = LetterKey(final, mods.ctrl)) return Take(j + 1, key, mods.any);
  return Take(j + 1, KeypadKey(final), mods.any);
}

Scan ScanEscape(std::string_view s, bool paused) {
  if (s.size() == 1) return paused ? Take(1, KeyEsc) : Wait();
  const unsigned char b = Byte(s, 1);
  if (b == '[') return ScanCsi(s, 2, paused);
  if (b == 'O') {
    if (s.size() == 2) return paused ? Take(2, AltKey('O'), true) : Wait();
    return ScanSs3(s, 2, paused);
  }
  if (b == 0x1B) {
    // ESC ESC is Alt+ESC, unless a sequence follows: then Alt+that key.
    if (s.size() == 2) return paused ? Take(2, KeyEsc, true) : Wait();
    if (s[2] == '[' || s[2] == 'O') {
      Scan inner = ScanEscape(s.substr(1), paused);
      if (inner.length == 0) return Wait();
      inner.length += 1;
      for (KeyEvent& key : inner.keys) key.shifted = true;
      return inner;
    }
    return Take(2, KeyEsc, true);
  }
  if (b < 0x80) return Take(2, AltKey(b), true);  // ESC as the Alt prefix
  return ScanCharacter(s, 1, paused, true);
}

Scan ScanKey(std::string_view s, bool paused) {
  const unsigned char b = Byte(s, 0);
  if (b == 0x1B) return ScanEscape(s, paused);
  if (b < 0x20 || b == 0x7F) return Take(1, ControlKey(b));
  if (b < 0x80) return Take(1, std::string(1, static_cast<char>(b)));
  return ScanCharacter(s, 0, paused, false);
}

}  // namespace

void KeyParser::Feed(std::string_view bytes) {
  held_.append(bytes);
  Parse(false);
}

void KeyParser::Flush() { Parse(true); }

void KeyParser::Clear() {
  held_.clear();
  ready_.clear();
}

std::optional<KeyEvent> KeyParser::Next() {
  if (ready_.empty()) return std::nullopt;
  KeyEvent key = std::move(ready_.front());
  ready_.pop_front();
  return key;
}

void KeyParser::Parse(bool paused) {
  std::size_t used = 0;
  while (used < held_.size()) {
    Scan scan = ScanKey(std::string_view(held_).substr(used), paused);
    if (scan.length == 0) {
      if (!paused) break;
      scan.length = 1;  // cannot happen; never hold bytes after a pause
    }
    for (KeyEvent& key : scan.keys) ready_.push_back(std::move(key));
    used += scan.length;
  }
  held_.erase(0, used);
}

}  // namespace orbidex
