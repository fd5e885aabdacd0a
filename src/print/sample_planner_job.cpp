#include "print/sample_planner_job.h"

#include "print/planner_print_job.h"
#include "print/printer_prompt.h"
#include "print/printer_trouble.h"

namespace orbidex {

void PrintSamplePlanner(Shell& shell) {
  // The prompt takes the whole screen, so the menu is drawn again after it.
  shell.state.MenuOnScreen = -1;
  if (PreparePrinterPrompt(shell, "Ready to print a sample Orbidex Planner.")) {
    // Another job may have left another font in the printer.
    shell.print.LoadedPlannerFont.clear();
    PlannerPrintJob(shell, "SAMPLE.B07");
  }
  UseModuleErrorHandler(shell);
}

}  // namespace orbidex
