// The planner archive's lock as the print jobs take it: a wait is told on
// the job screen, and so is a wait that ran out.
#pragma once

#include "core/shell.h"
#include "platform/file_lock.h"

namespace orbidex {

// True when the archive of the options is locked (or there is none to
// lock); false, after the sentence on the job screen, when another run kept
// it for the whole wait.
bool LockPlannerArchive(Shell& shell, FileLock& lock, const LockWait& wait = {});

}  // namespace orbidex
