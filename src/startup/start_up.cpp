#include "startup/start_up.h"

#include <string_view>

#include "options/options_file.h"
#include "ui/colours.h"

namespace orbidex {

std::string TailFromArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // A person typing the tail writes "≈" in UTF-8; the siblings pass byte 247.
  const std::string_view typed = "\xE2\x89\x88";
  for (std::size_t p = tail.find(typed); p != std::string::npos; p = tail.find(typed, p + 1))
    tail.replace(p, typed.size(), 1, '\xF7');
  return tail;
}

void StartUp(Shell& shell) {
  shell.options.optionsVersion = "1.9";
  shell.os.random.Seed(shell.os.clock.SecondsSinceMidnight());
  Keyboard& keys = shell.keys();
  keys.SetTrapHandler(TrapKey::F9, [&shell] { ToggleColourDisplay(shell); });
  keys.SetTrapHandler(TrapKey::F10, [&shell] { ToggleSound(shell); });
  keys.ArmTrap(TrapKey::F9, true);
  keys.ArmTrap(TrapKey::F10, true);
  // The ESC trap belongs to the print jobs, which bind and arm it themselves.
  keys.ArmTrap(TrapKey::Esc, false);
  shell.state.SoundOn = true;
  shell.fileNames = FileNameTable{};
  LoadOptions(shell);
  shell.state.MenuOnScreen = -1;
}

}  // namespace orbidex
