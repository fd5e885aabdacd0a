// The multi-select picker and the batch list file PLANNERS built from it.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Lists the files matching pattern under title and lets the user mark any
// number of them with ENTER until ESC. On return shell.fileNames holds the last
// listing and its marks: " " unmarked, PointerGlyph marked, "?" a file that
// cannot be opened. A typed name rebuilds the listing (a name with "*" or
// "?" becomes the new pattern) and so clears every mark. Keys only click.
void MultiFilePicker(Shell& shell, std::string& pattern, std::string_view title);

// "Enter file(s) to process": marks natal files and writes their base names,
// one per line, to PLANNERS; nothing is written when nothing is marked.
void BuildBatchList(Shell& shell);

}  // namespace orbidex
