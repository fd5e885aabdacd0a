// A printer stream taken apart the way a PCL printer reads it: text bytes,
// control codes, two-character escapes (ESC E) and parameterised commands.
// A combined command (ESC "&l1o6d1e5.01C") comes out as one token per
// parameter, and a "W" parameter carries the data bytes that follow it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbidex::render {

enum class TokenKind {
  kText,          // a byte to print (or a control code: see IsControl)
  kTwoCharacter,  // ESC and one character: `letter`
  kCommand,       // a parameterised command
  kMalformed,     // an ESC that starts no command; the reader goes on after it
  kCutOff,        // the stream ends inside a command
};

struct PclToken {
  TokenKind kind = TokenKind::kText;
  std::size_t offset = 0;  // of the byte or of the command's ESC
  unsigned char byte = 0;  // the text byte
  char parameterised = 0;  // '&', '*', '(', ')' ...
  char group = 0;          // 'l', 'a', 'p', 'c', 's'; 0 in ESC "(1X"
  char letter = 0;         // the parameter, upper case
  double value = 0;
  bool relative = false;  // the value carried a sign
  bool hasValue = false;
  std::string_view data;  // what a W parameter brings
};

struct PclReader {
  std::string_view bytes;
  std::size_t at = 0;
  // Inside a combined command: its ESC, parameterised and group characters.
  bool combined = false;
  std::size_t commandOffset = 0;
  char parameterised = 0;
  char group = 0;
};

// False at the end of the stream. After kCutOff the reader is at the end.
bool NextToken(PclReader& reader, PclToken& token);

// How a command is written in a message: ESC "&l1O", ESC "(s64W", ESC "E".
std::string CommandName(const PclToken& token);

}  // namespace orbidex::render
