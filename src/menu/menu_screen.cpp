/*
 * Draws the menu screen from the shell state and the menu table, and turns one key into a change
 * of that state. DrawMenuScreen repaints everything when the current menu differs from
 * MenuOnScreen or a colour or sound change is flagged; otherwise it renews just the introduction,
 * the help lines and the marker. HandleMenuKey alters CurrentMenu and CurrentItem, and the next
 * DrawMenuScreen shows the result.
 */
#include "menu/menu_screen.h"

#include "core/version.h"
#include "menu/dispatcher.h"
#include "menu/menu_table.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

const std::string kMakerNoticeLine =
    FitText("Orbidex(tm) Personal Planner " + std::string(kOrbidexVersion) +
                "   (c) 1991-2026 Quillmoor Inc.",
            71);

namespace {

// The digit is the third character, so a line written at column 21 has it in column 23, where
// DrawMenuScreen reads it back. It is a single character, so number must be 1 to 9.
std::string ItemLine(int number, std::string_view caption) {
  std::string line = "  ";
  line += static_cast<char>('0' + number);
  line += ".  ";
  line += caption;
  return FitText(line, 38);
}

void DrawFullScreen(Shell& shell) {
  Console& screen = shell.screen();
  ShellState& s = shell.state;
  // Both flags are cleared here and MenuOnScreen is set at the end; if any of them were left, the
  // next DrawMenuScreen would repaint in full again.
  s.ColourChanged = false;
  s.SoundChanged = false;

  SelectColours(shell, ColourRole::kNormal);
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.Locate(1, 5);
  screen.WriteLine(kMakerNoticeLine);
  screen.WriteAt(3, 1, ColourIndicator(shell));
  screen.WriteAt(3, 67, SoundIndicator(shell));

  const std::string lowerBand(kColumns, "▄"_cp[0]);
  const std::string upperBand(kColumns, "▀"_cp[0]);
  const std::string sides = std::string("█"_cp) + std::string(78, ' ') + std::string("█"_cp);
  SelectColours(shell, ColourRole::kFrame);
  screen.WriteAt(6, 1, lowerBand);
  screen.WriteAt(7, 1, sides);
  screen.WriteAt(8, 1, upperBand);
  screen.WriteAt(21, 1, lowerBand);
  screen.WriteAt(22, 1, sides);
  screen.WriteAt(23, 1, sides);
  screen.WriteAt(24, 1, upperBand);

  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(25, 19, GlyphUpDown);
  screen.WriteAt(25, 21, "  use arrow keys or number to select  ");

  SelectColours(shell, ColourRole::kNormal);
  screen.WriteAt(25, 67, " ENTER: do it ");
  screen.WriteAt(25, 1, s.CurrentMenu != kMainMenu ? " ESC: menu " : " ESC: quit ");

  // A number no menu has leaves the frame empty, without title or items.
  if (const MenuDefinition* menu = FindMenu(s.CurrentMenu)) {
    SelectColours(shell, ColourRole::kTitle);
    screen.WriteAt(5, 21, CenterText(menu->title, 38));
    int number = 1;
    for (const MenuItem& item : menu->items) {
      screen.WriteAt(item.row, 21, ItemLine(number, item.caption));
      ++number;
    }
  }
  s.MenuOnScreen = s.CurrentMenu;
}

}  // namespace

void DrawMenuScreen(Shell& shell) {
  ShellState& s = shell.state;
  // This comes first because the marker search below reads the item digits from the screen.
  if (s.CurrentMenu != s.MenuOnScreen || s.ColourChanged || s.SoundChanged) DrawFullScreen(shell);

  Console& screen = shell.screen();
  const MenuDefinition* menu = FindMenu(s.CurrentMenu);
  SelectColours(shell, ColourRole::kPage);
  screen.WriteAt(7, 2, FitText(menu ? menu->introduction : std::string_view(), 78));
  if (const MenuItem* item = FindMenuItem(s.CurrentMenu, s.CurrentItem)) {
    screen.Locate(22, 1);
    screen.WriteLine(FitText(item->help1, 79));
    screen.Locate(23, 1);
    screen.WriteLine(FitText(item->help2, 79));
  }

  // The marker goes beside the row whose digit, read back from the screen,
  // is the selected item.
  for (int row = 9; row <= 20; ++row) {
    // With item 2 of the main menu selected, the "2" is found on row 11, and 11 is kept in
    // MarkerRow.
    if (DigitValue(screen.CharAt(row, 23)) != s.CurrentItem) continue;
    SelectColours(shell, ColourRole::kMarker);
    screen.ShowCursor(false);
    screen.WriteAt(row, 19, MarkerGlyph);
    s.MarkerRow = static_cast<std::int16_t>(row);
    break;
  }
}

MenuKeyResult HandleMenuKey(Shell& shell, const std::string& key) {
  ShellState& s = shell.state;
  const int count = MenuItemCount(s.CurrentMenu);
  if (key == KeyEsc) {
    AttentionBeep(shell);
    if (s.CurrentMenu == kMainMenu) return MenuKeyResult::kQuit;
    s.CurrentMenu = kMainMenu;
    // Leaving a submenu selects ReturnItem, not the item number used inside the submenu.
    s.CurrentItem = s.ReturnItem;
    return MenuKeyResult::kRecognised;
  }
  if (key == KeyUp) {
    // Going up from item 1 gives 0, which becomes the last item: in a menu of four, 1 goes to 4.
    if (--s.CurrentItem == 0) s.CurrentItem = static_cast<std::int16_t>(count);
    return MenuKeyResult::kRecognised;
  }
  if (key == KeyDown) {
    if (++s.CurrentItem > count) s.CurrentItem = 1;
    return MenuKeyResult::kRecognised;
  }
  if (key == KeyEnter) {
    DispatchItem(shell);
    return MenuKeyResult::kRecognised;
  }
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
    const int value = key[0] - '0';
    // A digit above the count is still recognised but changes nothing, such as "7" in a menu of
    // four items.
    if (value <= count) s.CurrentItem = static_cast<std::int16_t>(value);
    return MenuKeyResult::kRecognised;
  }
  return MenuKeyResult::kUnrecognised;
}

}  // namespace orbidex
