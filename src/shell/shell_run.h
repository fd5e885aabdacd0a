// The shell program: the resume tail, the title or the resumed menu, and
// the menu loop.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"
#include "startup/start_up.h"

namespace orbidex {

// The rest of a run after StartUp: the title screen or the resumed menu,
// then the menu loop until the user quits.
void RunShell(Shell& shell, std::string_view tail);

// The key loop; returns when the user has quit.
void MenuLoop(Shell& shell);

}  // namespace orbidex
