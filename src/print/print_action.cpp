#include "print/print_action.h"

#include "print/printer_waiting.h"

namespace orbidex {

PrintAction::PrintAction(Shell& shell) : shell_(shell) {
  shell_.os.printer.WatchWaits([&shell](bool waiting) { ShowPrinterWaiting(shell, waiting); });
}

PrintAction::~PrintAction() {
  PrinterPort& printer = shell_.os.printer;
  printer.EndAction();
  printer.WatchWaits(nullptr);
  shell_.print.LoadedPlannerFont.clear();
  // A cancel answers the job it interrupted, never a later action's.
  shell_.print.PrintCancelled = false;
  shell_.print.PrinterLost = false;
}

}  // namespace orbidex
