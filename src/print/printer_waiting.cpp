/*
 * Redraws row 1 when the printer starts or stops waiting, and leaves the cursor and colours as it
 * found them, so it can break into a job's own screen output.
 */
#include "print/printer_waiting.h"

#include <string>

#include "ui/colours.h"

namespace orbidex {

void ShowPrinterWaiting(Shell& shell, bool waiting) {
  Console& screen = shell.screen();
  const int row = screen.Row();
  const int column = screen.Column();
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  const JobColours& job = shell.print.JobTextColours;
  // Blanked first in the job's colours, as a printer message leaves it.
  SelectColours(shell, job.foreground, job.background);
  // The whole row is cleared; when waiting is false nothing is written over it.
  screen.WriteAt(1, 1, std::string(kColumns, ' '));
  if (waiting) {
    SelectColours(shell, ColourRole::kAttention);
    screen.WriteAt(1, 1, kPrinterNotResponding);
  }
  SelectColours(shell, foreground, background);
  screen.Locate(row, column);
  shell.keys().Present();
}

}  // namespace orbidex
