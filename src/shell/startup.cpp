/*
 * Prepares the shell's shared state and key traps, turns the command line into a resume request,
 * and drives the menu until the user quits. StartUp comes before RunShell, which parses the tail
 * and either places the menu state from it or shows the title. MenuLoop then passes one key at a
 * time to the menu handler.
 */
#include "shell/startup.h"

#include "menu/menu_screen.h"
#include "options/options_file.h"
#include "shell/title_screen.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

constexpr char kResumeByte = '\xF7';

std::int16_t DigitValue(char c) {
  return static_cast<std::int16_t>(c >= '0' && c <= '9' ? c - '0' : 0);
}

}  // namespace

// The marker must be the first non-blank byte; without it the default request is returned. The
// menu is the digit right after the marker and the item is the last byte, so marker, "2", "4"
// gives menu 2, item 4. With a single digit "3" both are 3. Other characters, a trailing blank
// included, count as 0, as does a marker standing alone.
ResumeRequest ParseResumeTail(std::string_view tail) {
  const auto start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos || tail[start] != kResumeByte) return {};
  tail.remove_prefix(start);
  ResumeRequest request;
  request.resume = true;
  request.menu = tail.size() > 1 ? DigitValue(tail[1]) : 0;
  request.item = DigitValue(tail.back());
  return request;
}

std::string TailFromArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // A person typing the tail writes "≈" in UTF-8; the siblings pass byte 247.
  const std::string_view typed = "\xE2\x89\x88";
  // Three UTF-8 bytes shrink to one, so the search goes on at p + 1, just past the marker byte
  // written.
  for (std::size_t p = tail.find(typed); p != std::string::npos; p = tail.find(typed, p + 1))
    tail.replace(p, typed.size(), 1, kResumeByte);
  return tail;
}

void StartUp(Shell& shell) {
  shell.options.optionsVersion = "1.9";
  shell.os.random.Seed(shell.os.clock.SecondsSinceMidnight());
  Keyboard& keys = shell.keys();
  // The handlers keep a reference to the shell, so it must still exist whenever a trap can run.
  keys.SetTrapHandler(TrapKey::F9, [&shell] { ToggleColourDisplay(shell); });
  keys.SetTrapHandler(TrapKey::F10, [&shell] { ToggleSound(shell); });
  keys.ArmTrap(TrapKey::F9, true);
  keys.ArmTrap(TrapKey::F10, true);
  // The ESC trap belongs to the print jobs, which bind and arm it themselves.
  keys.ArmTrap(TrapKey::Esc, false);
  shell.state.SoundOn = true;
  shell.natal = NatalDirectory{};
  LoadOptions(shell);
  shell.state.MenuOnScreen = -1;
}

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
  SelectColours(shell, ColourRole::Normal);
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
      // Tested before each wait, so a change already flagged is handled without waiting for
      // another key.
      if (s.ColourChanged || s.SoundChanged) {
        key = " ";
        break;
      }
      key = shell.keys().WaitKey(true);
    }
    SelectColours(shell, ColourRole::Normal);
    shell.screen().WriteAt(s.MarkerRow, 19, " ");
    const MenuKeyResult result = HandleMenuKey(shell, key);
    if (result == MenuKeyResult::Quit) return;
    if (result == MenuKeyResult::Unrecognised)
      AlarmSound(shell);
    else
      ClickSound(shell);
    DrawMenuScreen(shell);
  }
}

}  // namespace orbidex
