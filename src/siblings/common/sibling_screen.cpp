/*
 * Draws the rows the sibling programs share and hands the screen back at the end. Each drawing
 * function selects its own colours first, so none relies on what was selected before.
 */
#include "siblings/common/sibling_screen.h"

#include <string>

#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex::siblings {

namespace {

constexpr int kIndicatorColumn = 52;

}  // namespace

void DrawKeyBar(Shell& shell, std::string_view keys) {
  SelectColours(shell, ColourRole::kPage);
  Console& screen = shell.screen();
  // Fitted to 51 columns, so that the second write, which goes on from the cursor, starts at
  // column 52 with 29 left.
  screen.WriteAt(1, 1, FitText("Orbidex(tm)   " + std::string(keys), kIndicatorColumn - 1));
  screen.Write(FitText(ColourIndicator(shell) + "  " + SoundIndicator(shell),
                       kColumns - kIndicatorColumn + 1));
}

void DrawTitleBar(Shell& shell, std::string_view title) {
  SelectColours(shell, ColourRole::kAttention);
  shell.screen().WriteAt(2, 1, title);
}

void DrawKeyHelp(Shell& shell, int row, std::string_view help) {
  SelectColours(shell, ColourRole::kAttention);
  shell.screen().WriteAt(row, 1, FitText(help, kColumns));
}

void LeaveScreen(Shell& shell) {
  SelectColours(shell, ColourRole::kNormal);
  Console& screen = shell.screen();
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.ShowCursor(true);
  shell.keys().Present();
}

}  // namespace orbidex::siblings
