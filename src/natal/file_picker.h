// The single-file picker: one natal file chosen from a sorted, paged list.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Lists the files matching pattern (the callers pass "*.NAT") under title
// and lets the user choose. Gives "" for ESC, " " for "+" or INS (a new
// natal file), the 8-character padded base name for ENTER on an entry, or a
// typed name (first character upper case, cut before "." and to 8
// characters). With relistOnWildcard a typed name holding "*" or "?"
// becomes the new pattern and the list is rebuilt instead. The whole screen
// is the text area again on return.
std::string FilePicker(Shell& shell, bool relistOnWildcard, std::string& pattern,
                       std::string_view title);

}  // namespace orbidex
