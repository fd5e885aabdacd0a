// Starting the package's sibling programs: run and wait, or hand over (the
// sibling takes this process's place and starts the shell again later with
// the resume tail it was given).
#pragma once

#include <cstddef>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// The longest tail a hand-over passes on; a longer one is not passed at all.
inline constexpr std::size_t kHandOverTailLimit = 125;

// Runs the program (a path without extension: programDirectory followed by
// the name) as a child with the tail as its argument, waits for it, then
// throws away the keys typed meanwhile. A missing program file is reported
// with the trouble box instead. Always returns.
void RunSiblingProgram(Shell& shell, std::string_view programPath, std::string_view tail);

// Ends the shell's run: the program takes the process over with the tail
// as its argument. Returns only when that could not happen, after the
// trouble box has said so.
void HandOverToSibling(Shell& shell, std::string_view programPath, std::string_view tail);

}  // namespace orbidex
