// Code page 437's accented letters as plain ASCII letters, for texts that
// must do without them: the planner pages, and comparing place names.
#pragma once

#include <string_view>

namespace orbidex::siblings {

// "e" for é, "ss" for ß, "ae" for æ; empty for a byte that is no such letter.
std::string_view PlainLetter(unsigned char code);

}  // namespace orbidex::siblings
