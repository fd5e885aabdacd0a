// Trimming and character tests shared by every layer. Two kinds of blank are
// kept apart on purpose: a space alone pads the screens' fields and the fixed
// columns of the DOS files, while the text files a user may edit by hand can
// hold tabs as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbidex {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// What a digit counts; any other character counts nothing.
constexpr int DigitValue(char c) { return IsDigit(c) ? c - '0' : 0; }
// A space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Some text, all of it digits; an empty text is not a number.
constexpr bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// A padded field read back: the spaces at its end dropped.
inline std::string TrimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The text without the spaces at either end.
constexpr std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without the spaces and tabs at its start.
constexpr std::string_view TrimLeftBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The text without the spaces and tabs at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines of a text: split at LF, one CR before it dropped; a line end at
// the very end does not start another line.
inline std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (last) break;
    start = end + 1;
  }
  return lines;
}

// The lines of a DOS text file, which ends at its first byte 26.
inline std::vector<std::string_view> DosTextLines(std::string_view bytes) {
  return SplitLines(bytes.substr(0, bytes.find('\x1A')));
}

}  // namespace orbidex
