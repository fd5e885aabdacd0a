#pragma once
#include <cstdint>
#include <string_view>
#include <vector>
#include "core/shell.h"
#include "platform/dos_files.h"
namespace orbidex {
// Shows a help document in the scrolling page viewer until ESC.
void ViewDocument(Shell& shell, std::string_view fileName);

// The line-start index of a document, positions counted from 1: entry 1 is
// the first line after the title, each further entry the position just after
// a CR LF. A last line without CR LF ends as if one followed (entry
// length + 3). Built from 8192-byte blocks; returns 0 or the error of a
// failing read, keeping the lines indexed before it.
int BuildLineIndex(const RawFile& file, std::int64_t length, std::vector<std::int64_t>& starts);
}  // namespace orbidex
