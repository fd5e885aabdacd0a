// The shell program: the resume tail, the title or the resumed menu, and
// the menu loop.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"
#include "startup/start_up.h"

namespace orbidex {

// What a command-line tail asks for: a fresh start, or a resume at a menu
// and item.
struct ResumeRequest {
  bool resume = false;
  std::int16_t menu = 0;
  std::int16_t item = 0;
};

// Reads a tail: after leading blanks, a first byte 247 makes it a resume;
// the second byte is the menu digit and the last byte the item digit (any
// other character counts as 0).
ResumeRequest ParseResumeTail(std::string_view tail);

// The rest of a run after StartUp: the title screen or the resumed menu,
// then the menu loop until the user quits.
void RunShell(Shell& shell, std::string_view tail);

// The key loop; returns when the user has quit.
void MenuLoop(Shell& shell);

}  // namespace orbidex
