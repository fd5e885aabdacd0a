// Prints the package's sample planner, a booklet, through the planner job.
#pragma once

#include "core/shell.h"

namespace orbidex {

// SAMPLE.B07 from the current directory, or out of the planner archive
// when it is not there.
void PrintSamplePlanner(Shell& shell);

}  // namespace orbidex
