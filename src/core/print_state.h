// What the printing subsystem keeps for the whole run. Plain data: the jobs
// and the printer messages that use it are in print/. The field names are
// the product's own names for this state (core/shell.h).
#pragma once

#include <cstdint>
#include <string>

namespace orbidex {

// A foreground (16 and up blink) and a background colour number.
struct JobColours {
  int foreground = 7;
  int background = 0;
};

struct PrintState {
  // Set by a cancel answer in the ESC dialogue; the jobs look at it at their
  // checkpoints. Cleared when the print action ends.
  bool PrintCancelled = false;
  // The colours of the running job's own screen text; row 1 is blanked in
  // them again after a printer message.
  JobColours JobTextColours;
  // Disk-media errors met while printing.
  std::int16_t DiskRereadCount = 0;
  // The softfont the planner job downloaded last, so that a batch of one
  // size downloads it once; forgotten when the print action ends, since the
  // next action is a stream of its own.
  std::string LoadedPlannerFont;
  // True while PrinterTrouble runs: a failure reported meanwhile is only
  // recorded, so the messages cannot nest.
  bool TroubleShowing = false;
  // The printer cannot be used in this print action (PrinterPort's
  // LastingFault) and the user has been told: the jobs end, and no printer
  // message is shown again until the action ends.
  bool PrinterLost = false;
};

}  // namespace orbidex
