// The options record's file ORBIDEX.OPT.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

inline constexpr std::string_view kOptionsFileName = "ORBIDEX.OPT";

// Defaults, the display probe, then the switches of ORBIDEX.OPT.
void LoadOptions(Shell& shell);
// Applies the switches of one field to the record (the file's rules).
void ApplyOptionsField(Shell& shell, std::string field);
// The one line SaveOptions writes, without its CR LF.
std::string OptionsLine(const OptionsRecord& options);
// Replaces ORBIDEX.OPT with the current record; a failure is recorded in
// LastErrorCode and the old file stays whole.
void SaveOptions(Shell& shell);

}  // namespace orbidex
