// A number typed in answer to a question (copies, a sheet, how many sheets),
// read as the answers have always been read.
#pragma once

#include <string_view>

namespace orbidex {

// The number the text begins with: leading blanks, a sign, digits and a
// fraction; what follows is ignored. 0 when it does not begin with one.
double TypedValue(std::string_view text);

// The nearest whole number, a half going to the even side, held within the
// range of the shell's 16-bit counters so that no answer can overflow one.
int RoundedWhole(double value);

}  // namespace orbidex
