/*
 * PrintLine joins the text and its line end first, so PrintText makes one Write and one key pump.
 */
#include "print/printer_channel.h"

namespace orbidex {

bool PrintText(Shell& shell, std::string_view text) {
  const bool sent = shell.Check(shell.os.printer.Write(text));
  shell.keys().Pump();
  return sent;
}

bool PrintLine(Shell& shell, std::string_view text) {
  std::string line(text);
  line += kPrinterLineEnd;
  return PrintText(shell, line);
}

}  // namespace orbidex
