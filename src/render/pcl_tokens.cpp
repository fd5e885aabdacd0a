/*
 * Cuts a PCL byte stream into tokens, one a call, with all state between calls held in the
 * PclReader. Plain bytes and two-character escapes are finished at once. A parameterised escape
 * leaves its prefix in the reader, so later calls go straight to the next value and letter until a
 * final letter, an unexpected byte or the end of the stream closes the command.
 */
#include "render/pcl_tokens.h"

#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace orbidex::render {

namespace {

constexpr char kEsc = 27;
// A value beyond any a page needs; longer digit runs are kept at it rather
// than overflowing.
constexpr double kLargestValue = 1e9;

bool IsParameterised(char c) { return c >= '!' && c <= '/'; }
bool IsGroup(char c) { return c >= '`' && c <= '~'; }
bool IsFinal(char c) { return c >= '@' && c <= '^'; }

// The value field: an optional sign, digits, a decimal point and digits.
void ReadValue(PclReader& r, PclToken& t) {
  const std::string_view b = r.bytes;
  if (r.at < b.size() && (b[r.at] == '+' || b[r.at] == '-')) {
    t.relative = true;
    t.hasValue = true;
    ++r.at;
  }
  // Relative is set only when a sign was just consumed, so the byte before the position is that
  // sign; the token must come in with relative false.
  const bool negative = t.relative && b[r.at - 1] == '-';
  double value = 0;
  while (r.at < b.size() && IsDigit(b[r.at])) {
    value = std::fmin(value * 10 + (b[r.at] - '0'), kLargestValue);
    t.hasValue = true;
    ++r.at;
  }
  if (r.at < b.size() && b[r.at] == '.') {
    ++r.at;
    double scale = 0.1;
    while (r.at < b.size() && IsDigit(b[r.at])) {
      value += (b[r.at] - '0') * scale;
      scale /= 10;
      t.hasValue = true;
      ++r.at;
    }
  }
  t.value = negative ? -value : value;
}

bool CutOff(PclReader& r, PclToken& t) {
  t.kind = TokenKind::kCutOff;
  // Inside a command the position is already past its ESC, so the stored offset is reported.
  // Clearing combined lets the next call return false instead of reporting the cut again.
  t.offset = r.combined ? r.commandOffset : t.offset;
  r.at = r.bytes.size();
  r.combined = false;
  return true;
}

}  // namespace

bool NextToken(PclReader& r, PclToken& t) {
  const std::string_view b = r.bytes;
  t = PclToken{};
  if (!r.combined) {
    if (r.at >= b.size()) return false;
    t.offset = r.at;
    if (b[r.at] != kEsc) {
      t.kind = TokenKind::kText;
      t.byte = static_cast<unsigned char>(b[r.at++]);
      return true;
    }
    if (r.at + 1 >= b.size()) return CutOff(r, t);
    const char second = b[r.at + 1];
    if (!IsParameterised(second)) {
      if (second >= '0' && second <= '~') {
        t.kind = TokenKind::kTwoCharacter;
        t.letter = second;
        r.at += 2;
      } else {
        t.kind = TokenKind::kMalformed;
        // Only the ESC is skipped; the byte after it is read afresh and may itself start a
        // command.
        r.at += 1;
      }
      return true;
    }
    r.commandOffset = r.at;
    r.parameterised = second;
    r.at += 2;
    r.group = 0;
    if (r.at < b.size() && IsGroup(b[r.at])) r.group = b[r.at++];
    r.combined = true;
  }
  t.offset = r.commandOffset;
  t.kind = TokenKind::kCommand;
  t.parameterised = r.parameterised;
  t.group = r.group;
  ReadValue(r, t);
  if (r.at >= b.size()) return CutOff(r, t);
  const char letter = b[r.at];
  if (IsFinal(letter)) {
    r.combined = false;
    t.letter = letter;
  } else if (IsGroup(letter)) {
    // In ESC "&l1o6D" the o gives O with value 1 and leaves combined set; the next call reads 6
    // and D, which ends the command.
    t.letter = static_cast<char>(letter - 32);
  } else {
    // Neither a parameter nor the end of one: the command stops here and
    // the byte is read again as what it is.
    r.combined = false;
    t.kind = TokenKind::kMalformed;
    return true;
  }
  ++r.at;
  if (t.letter == 'W') {
    // The count is compared as a double before the cast, so a huge one cannot run past the stream.
    // A negative count takes no bytes, and 3.7 takes three.
    const double count = std::floor(t.value);
    if (t.relative && t.value < 0) {
      t.data = {};
    } else if (count > static_cast<double>(b.size() - r.at)) {
      return CutOff(r, t);
    } else {
      t.data = b.substr(r.at, static_cast<std::size_t>(count));
      r.at += t.data.size();
    }
  }
  return true;
}

std::string CommandName(const PclToken& t) {
  std::string name = "ESC \"";
  if (t.kind == TokenKind::kTwoCharacter) return name + t.letter + "\"";
  name += t.parameterised;
  if (t.group) name += t.group;
  if (t.hasValue) {
    char number[32];
    std::snprintf(number, sizeof number, t.relative ? "%+g" : "%g", t.value);
    name += number;
  }
  return name + t.letter + "\"";
}

}  // namespace orbidex::render
