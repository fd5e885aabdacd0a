// What the shell's main screens look like to a terminal, for the
// end-to-end tests and the benchmarks that drive the built program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal_harness.h"

namespace orbidex::e2e {

std::string Blanks(int n);
// A plain ASCII text padded with blanks to a field width.
std::string Field(std::string_view text, int width);
// A menu item line: two blanks, digit, full stop, two blanks, caption, in 38 columns.
std::string Item(int digit, std::string_view caption);

// The main menu's title as centred in its 38 columns from column 21.
extern const std::string kMainMenuTitle;
// The submenus' titles, centred the same way.
extern const std::string kPrepareTitle;
extern const std::string kOtherTitle;
extern const std::string kHelpTitle;
// Rows of the main menu's six items.
inline constexpr int kMainItemRows[] = {9, 11, 13, 15, 17, 19};
inline constexpr int kMarkerColumn = 19;

ScreenCondition AllOf(std::vector<ScreenCondition> conditions);
// The menu marker "»" stands at `row` and nowhere else in rows 9 to 20
// (row 0: no marker at all).
ScreenCondition MarkerAt(int row);
// A menu with this title, the marker at `markerRow` and the key legends drawn.
ScreenCondition MenuShows(const std::string& title, int markerRow);
// The cells shown in other colours than the terminal's own foreground and
// background (none in the monochrome palette).
int CountColouredCells(const TerminalSession& s);

// The emblem's dots in rows 7 to 25, columns 23 to 53.
int CountEmblemDots(const TerminalSession& s);
// The title screen complete: name block, all 48 dots and row 25.
bool TitleScreenShown(const TerminalSession& s);

// Launch options for the shell of a package copy, started in it.
LaunchOptions ShellIn(const TempPackageDir& package, std::vector<std::string> args = {});

// Starts the shell of a package copy and passes its title screen; false when
// the main menu did not show (the session dumps the screen).
// environment: NAME=value entries for the shell, as LaunchOptions takes them.
bool StartAtMainMenu(std::unique_ptr<TerminalSession>& session, const TempPackageDir& package,
                     std::vector<std::string> environment = {});
// From the main menu: selects the item with this digit and opens its submenu.
bool OpenSubmenu(TerminalSession& term, char digit, const std::string& title);
// Both: the shell started and the submenu of the main menu's item `digit`
// open. Failures are recorded in the test; the session is returned anyway.
TerminalSession& LaunchToSubmenu(std::unique_ptr<TerminalSession>& session,
                                 const TempPackageDir& package, char digit,
                                 const std::string& title);

}  // namespace orbidex::e2e
