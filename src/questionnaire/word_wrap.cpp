#include "questionnaire/word_wrap.h"

namespace orbidex {

std::vector<std::string> WrapLines(std::string_view text) {
  std::vector<std::string> pieces;
  while (text.size() > kWrapWidth) {
    const std::size_t blank = text.rfind(' ', kWrapWidth);
    // Without a blank the rule would find nothing to break at; cutting the
    // word keeps every piece inside the line.
    const std::size_t length = blank == std::string_view::npos ? kWrapWidth : blank + 1;
    pieces.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  pieces.emplace_back(text);
  return pieces;
}

}  // namespace orbidex
