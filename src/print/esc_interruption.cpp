#include "print/esc_interruption.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"

namespace orbidex {

namespace {

constexpr std::string_view kStatusLine = " Press `ESC' to interrupt or cancel printing.";
constexpr std::string_view kQuestion =
    "You pressed `ESC'.    Press   +   to continue     or   -   to cancel printing.";
constexpr int kQuestionColumn = 2;
constexpr int kBlinkingWordColumn = 15;
constexpr std::string_view kCancelled =
    "You pressed `-' to interrupt or cancel printing.  Please wait.";
constexpr int kCancelledColumn = 7;
constexpr std::string_view kCancelledAtPrinterPrompt =
    "You pressed `ESC' to cancel printing.  Please wait.";

const std::array<std::string, 3> kCancelKeys = {"-", "_", KeyDel};
const std::array<std::string, 3> kContinueKeys = {"+", "=", KeyIns};

bool OneOf(const std::array<std::string, 3>& keys, const std::string& key) {
  for (const std::string& k : keys)
    if (k == key) return true;
  return false;
}

void ArmEscTrap(Shell& shell) {
  shell.keys().ArmTrap(TrapKey::kEsc, true);
  shell.print.PrintCancelled = false;
}

void BlankStatusRow(Shell& shell) {
  SelectColours(shell, ColourRole::kStatusLine);
  shell.screen().ClearRows(kRows, kRows);
}

void EscDialogue(Shell& shell) {
  AttentionBeep(shell);
  EscTrapOff(shell);
  Console& screen = shell.screen();
  const int row = screen.Row();
  const int column = screen.Column();
  screen.ResetScrollArea();

  BlankStatusRow(shell);
  screen.WriteAt(kRows, kQuestionColumn, kQuestion);
  SelectColours(shell, ColourRole::kBlinkingStatusLine);
  screen.WriteAt(kRows, kBlinkingWordColumn, "ESC");

  shell.keys().DiscardWaiting();
  for (;;) {
    const std::string key = shell.keys().WaitKey();
    ClickSound(shell);
    if (OneOf(kCancelKeys, key)) {
      shell.print.PrintCancelled = true;
      BlankStatusRow(shell);
      screen.WriteAt(kRows, kCancelledColumn, kCancelled);
      break;
    }
    if (OneOf(kContinueKeys, key)) {
      shell.print.PrintCancelled = false;
      ShowPrintingStatusLine(shell);
      // EscTrapOn without binding the handler again: this is the handler.
      ArmEscTrap(shell);
      break;
    }
    AlarmSound(shell);
  }
  screen.SetScrollArea(1, 15);
  screen.Locate(row, column);
  shell.keys().Present();
}

}  // namespace

void CancelFromPrinterPrompt(Shell& shell) {
  shell.print.PrintCancelled = true;
  EscTrapOff(shell);
  Console& screen = shell.screen();
  const int row = screen.Row();
  const int column = screen.Column();
  const int top = screen.ScrollTop();
  const int bottom = screen.ScrollBottom();
  screen.ResetScrollArea();
  BlankStatusRow(shell);
  screen.WriteAt(kRows, kCancelledColumn, kCancelledAtPrinterPrompt);
  screen.SetScrollArea(top, bottom);
  screen.Locate(row, column);
}

// The dialogue is meant for ESC alone and with Num Lock, Caps Lock or both
// on. A terminal never tells the lock states, so the one ESC trap stands for
// all four (and Scroll Lock cannot be told apart either). ESC with Alt, and
// with Shift or Ctrl on terminals that report them (modifyOtherKeys, the
// CSI u protocol), arrives marked and is not trapped; most terminals send
// Shift+ESC and Ctrl+ESC as a plain ESC, which then opens the dialogue.
void EscTrapOn(Shell& shell) {
  shell.keys().SetTrapHandler(TrapKey::kEsc, [&shell] { EscDialogue(shell); });
  ArmEscTrap(shell);
}

void EscTrapOff(Shell& shell) { shell.keys().ArmTrap(TrapKey::kEsc, false); }

void ShowPrintingStatusLine(Shell& shell) {
  BlankStatusRow(shell);
  shell.screen().WriteAt(kRows, 21, kStatusLine);
}

}  // namespace orbidex
