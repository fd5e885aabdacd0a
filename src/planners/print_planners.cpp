/*
 * Turns the marks PlannerPicker leaves into print jobs, one for each marked slot in list order;
 * the two menu entries differ in their starting pattern.
 */
#include "planners/print_planners.h"

#include <string>

#include "planners/planner_picker.h"
#include "print/planner_print_job.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

void PrintMarkedPlanners(Shell& shell, std::string pattern) {
  PlannerPicker(shell, pattern, " mark filenames of planners to print ");
  FileNameTable& table = shell.fileNames;
  if (table.count > 0) {
    // A new batch: its first planner downloads its softfont whatever the
    // printer was given before.
    shell.print.LoadedPlannerFont.clear();
    for (int i = 1; i <= table.count; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (table.marks[slot] != PointerGlyph) continue;
      // The inner trim drops the padding before the dot, the outer one the padding after the
      // extension.
      PlannerPrintJob(shell,
                      TrimRight(TrimRight(table.names[slot]) + "." + table.extensions[slot]));
    }
  }
  shell.state.MenuOnScreen = -1;
}

}  // namespace

void PrintAPlanner(Shell& shell) {
  std::string pattern = TrimRight(shell.currentNatalName) + ".*";
  // A blank natal name leaves ".*", which would ask for an empty base name.
  if (pattern == ".*") pattern = "*.*";
  PrintMarkedPlanners(shell, pattern);
}

void PrintSeveralPlanners(Shell& shell) { PrintMarkedPlanners(shell, "*.*"); }

}  // namespace orbidex
