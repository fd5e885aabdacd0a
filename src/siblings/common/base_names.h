// Base names of the per-person files (SMITH.NAT, SMITH.POS, SMITH.B07).
#pragma once

#include <string>
#include <string_view>

namespace orbidex::siblings {

// Empty when name can stand before ".NAT" in an 8.3 file name: the rule of
// IsDosBaseName (platform/dos_names.h), which the shell's listings follow
// too. Otherwise the reason, short enough to stand beside a field.
std::string BaseNameProblem(std::string_view name);

// A base name as the files are named: blanks around it removed, upper case.
std::string CanonicalBaseName(std::string_view name);

}  // namespace orbidex::siblings
