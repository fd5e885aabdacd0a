// One print action of the menu (a planner or a batch of them, the sample
// planner, a natal chart, the documentation, the questionnaire) is one
// stream to the printer, complete on its own. While a PrintAction lives the
// printer's waits are shown on row 1; when it ends the port is closed, so
// the next action looks the printer up again, and the planner font the
// batch remembered is forgotten, so the next action downloads it again.
#pragma once

#include "core/shell.h"

namespace orbidex {

class PrintAction {
 public:
  explicit PrintAction(Shell& shell);
  ~PrintAction();
  PrintAction(const PrintAction&) = delete;
  PrintAction& operator=(const PrintAction&) = delete;

 private:
  Shell& shell_;
};

}  // namespace orbidex
