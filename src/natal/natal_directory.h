// The natal files of the current directory: the scan that fills the shared
// file-name table and the look-up of the person a natal file belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Appends the entries matching pattern (ordinary files and subdirectories,
// in the order the file system gives them) to shell.fileNames after slot
// fileNames.count, with blank marks; callers set the count to 0 first. Each base
// name found is shown at row 22, column 21 in the colours the caller set.
// At most FileNameTable::kCapacity entries are kept; fileNames.listingCut tells
// whether more matched. Returns 0 when the listing simply ended (nothing
// matching included), otherwise the error number, which is also recorded.
std::int16_t ScanNatalDirectory(Shell& shell, std::string_view pattern);

// The first line of baseName.NAT (trailing blanks of baseName ignored), as
// stored. "" when the file cannot be opened or has no first line; the
// failure is recorded by the handler in effect.
std::string NatalPersonName(Shell& shell, std::string_view baseName);

}  // namespace orbidex
