/*
 * Carries out the selected menu item: a submenu only changes the selection in the shell state,
 * while any other item runs its function and is then marked done if its table row asks for that.
 */
#include "menu/dispatcher.h"

#include "menu/menu_screen.h"
#include "menu/menu_table.h"
#include "print/print_action.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

void DispatchItem(Shell& shell) {
  ShellState& s = shell.state;
  if (s.CurrentMenu == kHelpMenu) AttentionBeep(shell);
  const MenuItem* item = FindMenuItem(s.CurrentMenu, s.CurrentItem);
  if (!item) return;
  const MenuAction& action = item->action;
  if (action.submenu) {
    s.ReturnItem = s.CurrentItem;
    s.CurrentMenu = *action.submenu;
    s.CurrentItem = 1;
    return;
  }
  {
    // Whatever the item prints is one stream, ended when it returns here.
    const PrintAction printing(shell);
    action.feature(shell);
  }
  if (action.afterwards != Afterwards::kNothing) CompleteStep(shell);
  // Must follow CompleteStep, which has just moved the selection one item on.
  if (action.afterwards == Afterwards::kCompleteStepAndWrap) s.CurrentItem = 1;
}

void CompleteStep(Shell& shell) {
  DrawMenuScreen(shell);
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().WriteAt(shell.state.MarkerRow, 19, DoneGlyph);
  ++shell.state.CurrentItem;
}

}  // namespace orbidex
