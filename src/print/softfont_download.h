// Downloads one of the package's softfonts to the printer as font ID 1,
// made permanent, so that the jobs select it with ESC "(1X".
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// name is the font file's name; it is read from the font directory. The
// caller is not told whether the file was there.
void LoadSoftfont(Shell& shell, std::string_view name);

}  // namespace orbidex
