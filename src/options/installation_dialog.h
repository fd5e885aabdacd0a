#pragma once
#include <string>
#include <string_view>
#include "core/shell.h"
namespace orbidex {
void InstallationOptionsDialog(Shell& shell);
// The stored directory form: upper case, a backslash after a drive colon or
// in front, and a closing backslash.
std::string NormaliseDirectory(std::string_view text);
}  // namespace orbidex
