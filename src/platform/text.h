// Trimming and character tests shared by every layer. Two kinds of blank are
// kept apart on purpose: a space alone pads the screens' fields and the fixed
// columns of the DOS files, while the text files a user may edit by hand can
// hold tabs as well.
#pragma once

#include <string>
#include <string_view>

namespace orbidex {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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

}  // namespace orbidex
