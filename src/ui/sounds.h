// The three feedback sounds; silent while SoundOn is false.
#pragma once

#include "core/shell.h"

namespace orbidex {

void ClickSound(Shell& shell);     // a key was accepted
void AlarmSound(Shell& shell);     // an unrecognised or impossible key
void AttentionBeep(Shell& shell);  // leaving a screen, a limit, the end of a long task

}  // namespace orbidex
