#include "startup/start_up.h"

#include "options/options_file.h"
#include "ui/colours.h"

namespace orbidex {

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
