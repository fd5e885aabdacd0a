/*
 * Turns the shell's known screens into conditions on a terminal session and uses them to steer the
 * program by keyboard. Small position checks combine into one condition per screen, and the launch
 * helpers wait for such a condition before they press Enter, so that key does not arrive ahead of
 * the screen it belongs to. The order is fixed: title screen, main menu, submenu. Opening a
 * submenu presumes that the main menu is already up.
 */
#include <gtest/gtest.h>

#include "shell_screens.h"

namespace orbidex::e2e {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' '); }

// Text longer than the width comes back uncut, because Blanks turns a negative count into none.
std::string Field(std::string_view text, int width) {
  return std::string(text) + Blanks(width - static_cast<int>(text.size()));
}

// "Quit" with digit 1 gives "  1.  Quit", 10 characters, followed by 28 blanks.
std::string Item(int digit, std::string_view caption) {
  return Field("  " + std::to_string(digit) + ".  " + std::string(caption), 38);
}

// Each title fills 38 columns, here 14 + 9 + 15, so comparing it also checks the blanks on both
// sides.
const std::string kMainMenuTitle = Blanks(14) + "Main Menu" + Blanks(15);
const std::string kPrepareTitle = Blanks(6) + "Prepare a personal planner" + Blanks(6);
const std::string kOtherTitle = Blanks(11) + "Other functions " + Blanks(11);
const std::string kHelpTitle = Blanks(5) + "Help and license information" + Blanks(5);

ScreenCondition AllOf(std::vector<ScreenCondition> conditions) {
  return [conditions = std::move(conditions)](const TerminalSession& s) {
    for (const ScreenCondition& c : conditions)
      if (!c(s)) return false;
    return true;
  };
}

ScreenCondition MarkerAt(int row) {
  return [row](const TerminalSession& s) {
    // The inequality fails in two cases: a marker on a wrong row, or none on the wanted row.
    for (int r = 9; r <= 20; ++r)
      if ((s.Glyph(r, kMarkerColumn) == U'»') != (r == row)) return false;
    return true;
  };
}

ScreenCondition MenuShows(const std::string& title, int markerRow) {
  return AllOf({ShowsAt(5, 21, title), MarkerAt(markerRow), ShowsAt(25, 67, " ENTER: do it ")});
}

int CountColouredCells(const TerminalSession& s) {
  int coloured = 0;
  for (int r = 1; r <= s.Rows(); ++r)
    for (int c = 1; c <= s.Columns(); ++c) {
      const Cell cell = s.CellAt(r, c);
      if (!cell.defaultForeground || !cell.defaultBackground) ++coloured;
    }
  return coloured;
}

int CountEmblemDots(const TerminalSession& s) {
  int dots = 0;
  for (int r = 7; r <= 25; ++r)
    for (int c = 23; c <= 53; ++c) dots += s.Glyph(r, c) == U'.';
  return dots;
}

bool TitleScreenShown(const TerminalSession& s) {
  // The dot count stands last because it reads 19 x 31 = 589 cells; && skips it until both texts
  // are there.
  return ShowsAt(25, 64, "press ENTER to go")(s) && ShowsAt(2, 3, "O r b i d e x")(s) &&
         CountEmblemDots(s) == 48;
}

LaunchOptions ShellIn(const TempPackageDir& package, std::vector<std::string> args) {
  LaunchOptions options;
  options.program = package / "orbidex";
  options.workingDirectory = package.Path();
  options.args = std::move(args);
  return options;
}

bool StartAtMainMenu(std::unique_ptr<TerminalSession>& session, const TempPackageDir& package,
                     std::vector<std::string> environment) {
  LaunchOptions options = ShellIn(package);
  options.environment = std::move(environment);
  session = std::make_unique<TerminalSession>(options);
  if (!session->WaitFor(TitleScreenShown, "the title screen")) return false;
  session->Press(Key::Enter);
  return session->WaitFor(MenuShows(kMainMenuTitle, kMainItemRows[0]), "the main menu");
}

bool OpenSubmenu(TerminalSession& term, char digit, const std::string& title) {
  term.Send(std::string(1, digit));
  // The digit must be '1' to '6', as it indexes the row table unchecked: '3' gives index 2, row
  // 13.
  if (!term.WaitFor(MarkerAt(kMainItemRows[digit - '1']), "the item selected")) return false;
  term.Press(Key::Enter);
  return term.WaitFor(MenuShows(title, 9), "the submenu");  // item 1 on row 9
}

TerminalSession& LaunchToSubmenu(std::unique_ptr<TerminalSession>& session,
                                 const TempPackageDir& package, char digit,
                                 const std::string& title) {
  // EXPECT rather than ASSERT, since a function that returns a reference cannot leave through
  // ASSERT's bare return.
  EXPECT_TRUE(StartAtMainMenu(session, package));
  EXPECT_TRUE(OpenSubmenu(*session, digit, title));
  return *session;
}

}  // namespace orbidex::e2e
