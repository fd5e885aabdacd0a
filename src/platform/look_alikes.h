// The plain ASCII look-alikes of letters and signs: what a name is spelt
// with where a character cannot be kept. The atlas writes the letters code
// page 437 lacks this way, typed keys come in this way, and output whose
// font has only ASCII letters prints the code page's accented letters so.
#pragma once

#include <string_view>

namespace orbidex {

// "a" for ã and á, "o" for ø, "l" for ł, "ae" for æ, "ss" for ß, "L" for
// £, "'" for the typographic apostrophe. Empty when there is none (ASCII
// included: it needs none).
std::string_view PlainLookAlike(char32_t cp);

}  // namespace orbidex
