/*
 * Starts a print job's display: printer failure handling first, then the colours, and only then
 * the clear that paints with them.
 */
#include "print/job_screen.h"

#include "print/printer_trouble.h"
#include "ui/colours.h"

namespace orbidex {

void BeginJobScreen(Shell& shell, std::string_view heading) {
  UsePrinterTrouble(shell);
  Console& screen = shell.screen();
  SelectJobTextColours(shell, ColourRole::kTitle);
  screen.ClearScreen();
  screen.NewLine();
  screen.NewLine();
  screen.WriteLine(heading);
  screen.NewLine();
}

}  // namespace orbidex
