// The commands the shell gives the planner archive's archiver: one per
// archive method, run through the command interpreter.
#pragma once

#include <array>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

struct ArchiverCall {
  std::string_view method;   // archiveMethod, compared exactly
  std::string_view program;  // "PKARC", "LHARC", ...
  std::string_view option;   // the first argument; empty: none
};

using ArchiverCalls = std::array<ArchiverCall, 4>;

// Runs the call of shell.options.archiveMethod with the archive name and
// name as arguments of their own, so that nothing in them can redirect,
// pipe or start another command; standard output goes to outputFile when
// it is not empty. Any other method runs nothing.
void RunArchiverCall(Shell& shell, const ArchiverCalls& calls, std::string_view name,
                     std::string_view outputFile = {});

}  // namespace orbidex
