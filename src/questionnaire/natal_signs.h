// What the questionnaire takes from a natal file: the person's name and the
// longitudes of the ten bodies, and the sign a longitude falls in.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "astro/natal_file/zodiac.h"
#include "core/shell.h"

namespace orbidex {

struct NatalSigns {
  std::string name;  // line 1, as typed
  // Bodies 1 to 10 (index 0 unused), from lines 25 to 34.
  std::array<float, astro::kBodyCount + 1> longitudes{};
};

// Reads lines 1 to 34 of the base name's natal file. False when the file
// cannot be read, ends before line 34, or a body's line does not begin with
// a number (after blanks) followed by a comma, a blank or the line's end;
// read failures are recorded in LastErrorCode.
bool ReadNatalSigns(Shell& shell, std::string_view baseName, NatalSigns& natal);

// 1 to 12: whole steps of 30 degrees in the longitude's absolute value, plus
// one. A longitude of 360 or more is taken modulo 360, as the circle is.
int SignOfLongitude(float longitude);

}  // namespace orbidex
