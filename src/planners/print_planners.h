// The menu entries that print planners chosen from the planner archive.
#pragma once

#include "core/shell.h"

namespace orbidex {

// "Print a planner": the planners of the person chosen last in this run
// (all planners when none was), each marked one printed in list order.
void PrintAPlanner(Shell& shell);
// "Print several planners": the same over all planners.
void PrintSeveralPlanners(Shell& shell);

}  // namespace orbidex
