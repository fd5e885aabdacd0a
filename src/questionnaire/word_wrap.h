// The word wrap of the questionnaire's front text and readings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbidex {

inline constexpr std::size_t kWrapWidth = 44;

// The pieces of text, in order. A text of at most 44 characters is one
// piece; a longer one breaks after the last blank within its first 45
// characters, the piece keeping that blank, and one blank that opens the
// rest is dropped. So no piece is over 45 characters and the last is at
// most 44. A word with no blank to break at is cut after 44 characters.
std::vector<std::string> WrapLines(std::string_view text);

}  // namespace orbidex
