#include "print/printer_trouble.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/errors.h"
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

std::string_view MessageFor(int code) {
  for (const TroubleMessage& m : kMessages)
    if (m.code == code) return m.text;
  return kAnyOtherMessage;
}

// The message for code on row 1 until ENTER; row 1 is blanked again.
void ShowMessage(Shell& shell, int code) {
  PrintState& print = shell.print;
  for (int i = 0; i < 3; ++i) AttentionBeep(shell);
  Console& screen = shell.screen();
  const int row = screen.Row();
  const int column = screen.Column();

  screen.Locate(1, 1);
  SelectColours(shell, ColourRole::kAttention);
  const std::string_view message = MessageFor(code);
  screen.Write(message);
  screen.Write(kPrompt);
  if (code == err::kDiskMedia) ++print.DiskRereadCount;
  // What is typed is thrown away; it may not run past row 1, which is all
  // that is blanked again.
  const std::size_t room = kColumns - message.size() - kPrompt.size();
  shell.keys().ReadLine(room, false);

  SelectColours(shell, print.JobTextColours.foreground, print.JobTextColours.background);
  screen.WriteAt(1, 1, std::string(kColumns, ' '));
  screen.Locate(row, column);
  shell.keys().Present();
}

}  // namespace

void PrinterTrouble(Shell& shell, int code) {
  PrintState& print = shell.print;
  if (print.TroubleShowing) {
    shell.state.LastErrorCode = code;
    return;
  }
  print.TroubleShowing = true;
  PrinterPort& printer = shell.os.printer;
  do {
    ShowMessage(shell, code);
    // What the printer did not take goes out now, so the stream stays
    // whole and the printer, having lost nothing, keeps its font. A step
    // that failed before the printer (a disk read) is passed over, and the
    // font is selected again. Either may fail again: then the message
    // comes back, until the printer takes the bytes or the job is
    // cancelled (a cancelled job keeps what is unsent for its next step).
    code = printer.HasUnsent() ? printer.Resend() : printer.Write(kSelectSoftfont);
    shell.keys().Pump();
  } while (code != 0 && !print.PrintCancelled);
  print.TroubleShowing = false;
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
