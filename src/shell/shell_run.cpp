/*
 * Takes a session from its first screen to a cleared terminal. A resume request in the tail goes
 * straight to a menu item; otherwise the title comes first. The menu is drawn once before the loop
 * starts, because the loop redraws only after it has handled a key.
 */
#include "shell/shell_run.h"

#include "core/resume_tail.h"
#include "menu/menu_screen.h"
#include "shell/title_screen.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

void RunShell(Shell& shell, std::string_view tail) {
  ShellState& s = shell.state;
  const ResumeRequest request = ParseResumeTail(tail);
  if (request.resume) {
    s.CurrentMenu = request.menu;
    s.ReturnItem = request.menu;
    s.CurrentItem = request.item;
    s.MarkerRow = 9;
  } else {
    TitleScreen(shell);
    s.CurrentItem = 1;
  }
  DrawMenuScreen(shell);
  MenuLoop(shell);

  TitleScreen(shell);
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().ResetScrollArea();
  shell.screen().ClearScreen();
  shell.screen().ShowCursor(true);
  shell.keys().Present();
}

void MenuLoop(Shell& shell) {
  ShellState& s = shell.state;
  for (;;) {
    std::string key;
    // F9 and F10 end the wait; the moment counts as an unrecognised blank.
    while (key.empty()) {
      if (s.ColourChanged || s.SoundChanged) {
        key = " ";
        break;
      }
      key = shell.keys().WaitKey(true);
    }
    SelectColours(shell, ColourRole::kNormal);
    // Blanks the old marker while MarkerRow still holds the row used so far; handling the key
    // comes after.
    shell.screen().WriteAt(s.MarkerRow, 19, " ");
    const MenuKeyResult result = HandleMenuKey(shell, key);
    if (result == MenuKeyResult::kQuit) return;
    if (result == MenuKeyResult::kUnrecognised)
      AlarmSound(shell);
    else
      ClickSound(shell);
    DrawMenuScreen(shell);
  }
}

}  // namespace orbidex
