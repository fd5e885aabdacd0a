// The start of every program of the package, the shell and its siblings
// alike: the key traps, the random generator, sound, the file-name table and
// the options. It sits above the options and the UI kit, which it calls, and
// below everything that runs a screen.
#pragma once

#include "core/shell.h"

namespace orbidex {

// Start-up steps up to loading the options: traps armed, random seeded,
// sound on, the file-name table empty, the temporaries of dead runs removed
// from the package directory, options loaded; the palette of the program
// that started this one, when one of the package did, wins over the saved.
void StartUp(Shell& shell);

}  // namespace orbidex
