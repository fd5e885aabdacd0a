/*
 * Takes over the whole screen with a title and two notices, then leaves the decision to
 * ConfirmBox.
 */
#include "print/printer_prompt.h"

#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/texts.h"

namespace orbidex {

bool PreparePrinterPrompt(Shell& shell, std::string_view title) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kTitle);
  screen.ClearScreen();
  screen.WriteAt(3, 11, CenterText(title, 60));
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(9, 14, " Prepare your printer with 8-1/2 by 11 inch paper. ");
  screen.WriteAt(11, 17, " Press  ENTER  to proceed or  ESC  to exit. ");
  const bool proceed = ConfirmBox(shell);
  // Restored for either answer, so that later text does not come out in the attention colours.
  SelectColours(shell, ColourRole::kTitle);
  return proceed;
}

}  // namespace orbidex
