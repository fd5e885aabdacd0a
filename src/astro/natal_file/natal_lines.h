// A natal file read from its top as the shell reads it: through the DOS file
// layer, one line at a time and only as far as the caller needs, a failure
// given as the system's error number for the caller's handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace orbidex::astro {

// Reads lines 1 to lastLine of baseName's natal file (NatalFileName) in
// order and hands each to take with its number; take returns false to stop
// there. 0 when take stopped or every line was read; otherwise the error of
// the open or of the first read that failed (62 when the file ends first).
int ReadNatalLines(const DosFiles& files, std::string_view baseName, int lastLine,
                   const std::function<bool(int line, const std::string& text)>& take);

// A body's longitude at the start of one of lines 25 to 34, as the shell
// takes it: blanks, an optional '+', a number in single precision, then a
// comma, a blank or the line's end. False for anything else and for a
// number that is not finite.
bool ReadLeadingLongitude(std::string_view line, float& longitude);

}  // namespace orbidex::astro
