// The front of the questionnaire: the challenge, the person's name, how to
// evaluate, the answer as a symbol key, and the maker's notice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "unbeliever/test_cases.h"

namespace orbidex {

inline constexpr int kFrontTextLines = 37;

// A name as typed, in plain ASCII, which the booklet softfont prints as
// letters: accented letters lose their accents, controls become blanks and
// anything else becomes "?" (in the softfont many such codes are zodiac or
// box glyphs, or have no glyph at all).
std::string BookletFontText(std::string_view typed);

// The 37 lines of the front text, each sent as it stands.
std::vector<std::string> FrontText(const TestCases& cases);

}  // namespace orbidex
