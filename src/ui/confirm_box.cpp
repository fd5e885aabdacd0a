/*
 * Draws an ENTER and an ESC key cap at the foot of the screen and waits until one of those keys is
 * pressed; other keys only sound the alarm. The caps stay on screen afterwards, so clearing them
 * is left to the caller.
 */
#include "ui/confirm_box.h"

#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"

namespace orbidex {

using namespace orbidex::literals;

namespace {

// The two key caps, rows 22 to 25; the captions go on the bottom row.
constexpr std::string_view kCapTop = " ┌─────╖ "_cp;
constexpr std::string_view kCapMiddle = " │     ║ "_cp;
constexpr std::string_view kCapBottom = " ╘═════╝ "_cp;
// Each cap is nine cells wide, so they cover columns 27 to 35 and 41 to 49; captions must be nine
// characters too.
constexpr int kYesColumn = 27;
constexpr int kNoColumn = 41;

void DrawKeyCap(Console& screen, int column, std::string_view caption) {
  screen.WriteAt(22, column, kCapTop);
  screen.WriteAt(23, column, kCapMiddle);
  screen.WriteAt(24, column, kCapBottom);
  screen.WriteAt(25, column, caption);
}

}  // namespace

bool ConfirmBox(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  bool answer = true;
  Console& screen = shell.screen();

  SelectColours(shell, ColourRole::kAttention);
  DrawKeyCap(screen, kYesColumn, "  ENTER  ");
  DrawKeyCap(screen, kNoColumn, "   ESC   ");
  SelectColours(shell, ColourRole::kBlinkingAttention);
  // Three cells in, past the blank, the border and one inner cell, centres three letters in the
  // five-cell cap.
  screen.WriteAt(23, kYesColumn + 3, "YES");
  screen.ShowCursor(false);
  screen.WriteAt(23, kNoColumn + 3, "N O");

  // Keys typed before the question was on screen must not answer it.
  shell.keys().DiscardWaiting();
  for (;;) {
    const std::string key = shell.keys().WaitKey();
    if (key == KeyEsc) {
      AttentionBeep(shell);
      answer = false;
      break;
    }
    if (key == KeyEnter) {
      ClickSound(shell);
      break;
    }
    AlarmSound(shell);
  }
  return answer;
}

}  // namespace orbidex
