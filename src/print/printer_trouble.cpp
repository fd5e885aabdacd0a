#include "print/printer_trouble.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "print/esc_interruption.h"
#include "print_layout/print_set_ups.h"
#include "ui/sounds.h"

namespace orbidex {

namespace {

struct TroubleMessage {
  int code;
  std::string_view text;
};

constexpr std::array<TroubleMessage, 3> kMessages = {{
    {err::kDiskMedia, "Disk read error was encountered."},
    {err::kDeviceFault, "Printer is not ready."},
    {err::kOutOfPaper, "Printer is out of paper."},
}};
constexpr std::string_view kAnyOtherMessage = "Waiting to print.";
constexpr std::string_view kPrompt = "  Press ENTER to continue.";
constexpr std::string_view kLostPrompt = "  Press ENTER.";

std::string_view MessageFor(int code) {
  for (const TroubleMessage& m : kMessages)
    if (m.code == code) return m.text;
  return kAnyOtherMessage;
}

// A message on row 1 and its prompt until ENTER or ESC; row 1 is blanked
// again. False when ESC cancelled the job.
bool ShowOnRow1(Shell& shell, std::string_view message, std::string_view prompt) {
  PrintState& print = shell.print;
  for (int i = 0; i < 3; ++i) AttentionBeep(shell);
  Console& screen = shell.screen();
  const int row = screen.Row();
  const int column = screen.Column();

  screen.Locate(1, 1);
  SelectColours(shell, ColourRole::kAttention);
  screen.Write(message.substr(0, kColumns - prompt.size()));
  screen.Write(prompt);
  // ESC here answers the message, so the trap that would open the ESC
  // dialogue over it waits.
  Keyboard& keys = shell.keys();
  const bool trapArmed = keys.TrapArmed(TrapKey::kEsc);
  keys.ArmTrap(TrapKey::kEsc, false);
  // What is typed is thrown away; it may not run past row 1, which is all
  // that is blanked again.
  const std::size_t room =
      kColumns - std::min<std::size_t>(message.size() + prompt.size(), kColumns);
  bool escaped = false;
  keys.ReadLine(room, false, &escaped);
  if (escaped)
    CancelFromPrinterPrompt(shell);
  else
    keys.ArmTrap(TrapKey::kEsc, trapArmed);

  SelectColours(shell, print.JobTextColours.foreground, print.JobTextColours.background);
  screen.WriteAt(1, 1, std::string(kColumns, ' '));
  screen.Locate(row, column);
  keys.Present();
  return !escaped;
}

// The printer cannot be used this action: said once, and the job ends.
void ReportPrinterLost(Shell& shell, const std::string& fault) {
  PrintState& print = shell.print;
  if (!print.PrinterLost) {
    print.PrinterLost = true;
    print.TroubleShowing = true;
    ShowOnRow1(shell, "Cannot print to " + fault + ".", kLostPrompt);
    print.TroubleShowing = false;
  }
  print.PrintCancelled = true;
}

}  // namespace

void PrinterTrouble(Shell& shell, int code) {
  PrintState& print = shell.print;
  // Nested in a message, or after the job was cancelled or the printer
  // lost: the failure is only recorded, and the job's next checkpoint ends
  // it.
  if (print.TroubleShowing || print.PrintCancelled || print.PrinterLost) {
    shell.state.LastErrorCode = code;
    if (print.PrinterLost) print.PrintCancelled = true;
    return;
  }
  PrinterPort& printer = shell.os.printer;
  if (const std::string fault = printer.LastingFault(); !fault.empty()) {
    shell.state.LastErrorCode = code;
    ReportPrinterLost(shell, fault);
    return;
  }
  print.TroubleShowing = true;
  do {
    if (code == err::kDiskMedia) ++print.DiskRereadCount;
    if (!ShowOnRow1(shell, MessageFor(code), kPrompt)) break;
    // What the printer did not take goes out now, so the stream stays
    // whole and the printer, having lost nothing, keeps its font. A step
    // that failed before the printer (a disk read) is passed over, and the
    // font is selected again. Either may fail again: then the message
    // comes back, until the printer takes the bytes or the job is
    // cancelled (a cancelled job keeps what is unsent for its next step).
    code = printer.HasUnsent() ? printer.Resend() : printer.Write(kSelectSoftfont);
    shell.keys().Pump();
    // Gone for good since the message: say so once, not again and again.
    if (code != 0 && !printer.LastingFault().empty()) {
      print.TroubleShowing = false;
      ReportPrinterLost(shell, printer.LastingFault());
      return;
    }
  } while (code != 0 && !print.PrintCancelled);
  print.TroubleShowing = false;
}

bool PrinterUsable(Shell& shell) {
  if (shell.print.PrinterLost) return false;
  const std::string fault = shell.os.printer.LastingFault();
  if (fault.empty()) return true;
  ReportPrinterLost(shell, fault);
  return false;
}

void UsePrinterTrouble(Shell& shell) {
  shell.printerTrouble = PrinterTrouble;
  shell.handler = FailureHandler::kPrinter;
}

void UseModuleErrorHandler(Shell& shell) { shell.handler = FailureHandler::kModule; }

void SelectJobTextColours(Shell& shell, ColourRole role) {
  SelectColours(shell, role);
  shell.print.JobTextColours = {shell.screen().Foreground(), shell.screen().Background()};
}

}  // namespace orbidex
