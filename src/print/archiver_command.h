// The commands the shell gives the planner archive's archiver, run through
// the command interpreter.
#pragma once

#include <string_view>

#include "archives/archiver_commands.h"
#include "core/shell.h"

namespace orbidex {

// Runs the archiver call for the task of shell.options.archiveMethod with
// the archive name and name as arguments of their own, so that nothing in
// them can redirect, pipe or start another command; standard output goes to
// outputFile when it is not empty. Any other method runs nothing (0).
// Returns the archiver's exit status.
int RunArchiverCall(Shell& shell, ArchiveTask task, std::string_view name,
                    std::string_view outputFile = {});

}  // namespace orbidex
