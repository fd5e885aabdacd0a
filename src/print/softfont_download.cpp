#include "print/softfont_download.h"

#include <string>

#include "print/print_file_raw.h"
#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "print_layout/print_set_ups.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {

void LoadSoftfont(Shell& shell, std::string_view name) {
  Console& screen = shell.screen();
  SelectJobTextColours(shell, ColourRole::kNormal);
  screen.ClearScreen();
  SelectColours(shell, ColourRole::kAttention);
  screen.ShowCursor(false);
  // Centred in the 38 columns from column 21 that the menu titles use, so
  // the line stays on row 4 and stands where titles stand.
  screen.WriteAt(4, 21, CenterText("Loading softfont file " + std::string(name), 38));
  shell.keys().Present();

  UsePrinterTrouble(shell);
  PrintText(shell, kSoftfontReset);
  PrintFileRaw(shell, shell.options.fontDirectory + std::string(name));
  // The copy has put the module handler back: a failure here is only
  // recorded.
  PrintText(shell, kSoftfontKeep);
  UseModuleErrorHandler(shell);
}

}  // namespace orbidex
