// The front of the questionnaire: the challenge, the person's name, how to
// evaluate, the answer as a symbol key, and the maker's notice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "questionnaire/test_cases.h"

namespace orbidex {

inline constexpr int kFrontTextLines = 37;

// The 37 lines of the front text, each sent as it stands.
std::vector<std::string> FrontText(const TestCases& cases);

}  // namespace orbidex
