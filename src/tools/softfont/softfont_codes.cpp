/*
 * Walks a download command by command and marks the codes it defines, without looking at the
 * pixels. Command takes one escape sequence and moves the position past its letter; DefinedCodes
 * then checks the order of commands and steps over their data. A code chosen by "*c#E" is held
 * until the next "(s#W" uses it up.
 */
#include "tools/softfont/softfont_codes.h"

#include "platform/text.h"

namespace orbidex::softfont {

namespace {

constexpr char kEsc = 27;

// Reads ESC, two command characters, a decimal value and the final letter.
bool Command(std::string_view bytes, std::size_t& at, std::string& prefix, long& value,
             char& final) {
  if (at + 3 > bytes.size() || bytes[at] != kEsc) return false;
  prefix = std::string(bytes.substr(at + 1, 2));
  at += 3;
  value = 0;
  int digits = 0;
  // Nine digits at most keep the value within a 32-bit long. For "*c65E" the prefix is "*c", the
  // value 65 and the final letter 'E'.
  while (at < bytes.size() && IsDigit(bytes[at]) && digits < 9) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0 || at >= bytes.size()) return false;
  final = bytes[at++];
  return true;
}

}  // namespace

bool DefinedCodes(std::string_view download, std::bitset<256>& codes, std::string& error) {
  codes.reset();
  std::size_t at = 0;
  bool header = false;
  long code = -1;
  while (at < download.size()) {
    std::string prefix;
    long value = 0;
    char final = 0;
    // Kept for the messages, because a failed Command may already have moved the position.
    const std::size_t start = at;
    if (!Command(download, at, prefix, value, final)) {
      error = "no PCL command at byte " + std::to_string(start);
      return false;
    }
    const bool data = final == 'W' && (prefix == ")s" || prefix == "(s");
    // Compared by subtraction so that the sum cannot wrap; it also keeps the read of the format
    // byte below within the download.
    if (data && static_cast<std::size_t>(value) > download.size() - at) {
      error = "data past the end at byte " + std::to_string(start);
      return false;
    }
    if (prefix == ")s" && final == 'W' && !header) {
      header = true;
    } else if (prefix == "*c" && final == 'E' && header && value < 256) {
      code = value;
    } else if (prefix == "(s" && final == 'W' && code >= 0) {
      // A character is defined once its descriptor names the bitmap format.
      if (value >= 16 && download[at] == 4) codes.set(static_cast<std::size_t>(code));
      // Each descriptor needs its own code command; a second one in a row is rejected.
      code = -1;
    } else {
      error = "unexpected command at byte " + std::to_string(start);
      return false;
    }
    if (data) at += static_cast<std::size_t>(value);
  }
  if (!header) {
    error = "no font header";
    return false;
  }
  return true;
}

}  // namespace orbidex::softfont
