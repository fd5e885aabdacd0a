// Turns the bytes a terminal sends for its keys into key texts (keys.h).
// Terminals differ (xterm, vt100, the Linux console, rxvt), so the escape
// sequences of all of them are understood; modifiers are dropped except
// where the system has a key of its own (Ctrl+END) or has to know (a
// modified ESC is not trapped). Typed UTF-8 becomes CP437: a character the
// code page lacks comes as its plain look-alike (ã as "a"), or as
// KeyNoCharacter when it has none.
//
// Input arrives in pieces, so the parser is incremental: Feed what was read,
// take the complete keys with Next, and when the input has paused call
// Flush, which decides what is still held (a lone ESC becomes KeyEsc).
// Sequences it does not know are swallowed whole; their bytes never come
// out as keys.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_source.h"

namespace orbidex {

class KeyParser {
 public:
  void Feed(std::string_view bytes);
  // The next complete key, if one is ready.
  std::optional<KeyEvent> Next();
  // True while bytes are held that more input could still change (ESC,
  // part of an escape sequence or of a UTF-8 character).
  bool Holding() const { return !held_.empty(); }
  // The input has paused: decides what is held.
  void Flush();
  // Forgets what is held and every key not yet taken.
  void Clear();

 private:
  void Parse(bool paused);

  std::string held_;
  std::deque<KeyEvent> ready_;
};

}  // namespace orbidex
