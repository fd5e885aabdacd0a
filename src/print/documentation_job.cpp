/*
 * Sends the documentation files to the printer behind one prompt, with the softfont loaded and the
 * printer tested before the job screen appears.
 */
#include "print/documentation_job.h"

#include <array>
#include <string_view>

#include "print/esc_interruption.h"
#include "print/job_screen.h"
#include "print/print_file_raw.h"
#include "print/printer_channel.h"
#include "print/printer_prompt.h"
#include "print/printer_trouble.h"
#include "print/softfont_download.h"
#include "print_layout/print_set_ups.h"

namespace orbidex {

namespace {

// In print order; any page breaks are inside the files.
constexpr std::array<std::string_view, 9> kDocumentationFiles = {
    "CONTENTS.DOC", "WHAT.DOC", "NEED.DOC",    "HOW.DOC",      "MORE.DOC",
    "HELP.DOC",     "COST.DOC", "LICENSE.DOC", "REGISTER.DOC",
};

void PrintDocumentationSet(Shell& shell) {
  LoadSoftfont(shell, kDocumentSetUp.softfont);
  if (!PrinterUsable(shell)) return;

  BeginJobScreen(shell, "Printing `Help and license information'.");
  // Also clears PrintCancelled, so a cancel left over from an earlier job can't end this one after
  // its first file.
  EscTrapOn(shell);
  ShowPrintingStatusLine(shell);
  shell.keys().Present();

  PrintText(shell, DocumentSetUpText());
  for (std::size_t i = 0; i < kDocumentationFiles.size(); ++i) {
    // From the second file on, a cancel made during one file keeps the next from starting.
    if (i > 0 && shell.print.PrintCancelled) break;
    PrintFileRaw(shell, kDocumentationFiles[i]);
  }
}

}  // namespace

void PrintDocumentation(Shell& shell) {
  if (PreparePrinterPrompt(shell, "Ready to print `Help and license information'."))
    PrintDocumentationSet(shell);
  // Runs after a declined prompt or an early return too, so neither handler nor trap outlives the
  // job.
  UseModuleErrorHandler(shell);
  EscTrapOff(shell);
}

}  // namespace orbidex
