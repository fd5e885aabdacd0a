#include "startup/start_up.h"

#include <optional>

#include "core/version.h"
#include "options/options_file.h"
#include "platform/temporary_names.h"
#include "ui/colours.h"

namespace orbidex {

void StartUp(Shell& shell) {
  shell.options.optionsVersion = kOrbidexVersion;
  shell.os.random.Seed(shell.os.clock.SecondsSinceMidnight());
  Keyboard& keys = shell.keys();
  keys.SetTrapHandler(TrapKey::kF9, [&shell] { ToggleColourDisplay(shell); });
  keys.SetTrapHandler(TrapKey::kF10, [&shell] { ToggleSound(shell); });
  keys.ArmTrap(TrapKey::kF9, true);
  keys.ArmTrap(TrapKey::kF10, true);
  // The ESC trap belongs to the print jobs, which bind and arm it themselves.
  keys.ArmTrap(TrapKey::kEsc, false);
  shell.state.SoundOn = true;
  shell.fileNames = FileNameTable{};
  // What a run killed mid-save left beside the package's files; each
  // program clears them, since each may be the first to run after the crash.
  RemoveStaleTemporaries(shell.os.files.CurrentDirectory());
  LoadOptions(shell);
  // Started by another program of the package: its palette, F9 included,
  // rather than the one saved.
  if (const std::optional<bool> monochrome = shell.os.display.StartedMonochrome()) {
    shell.options.colourDisplay = !*monochrome;
    ApplyColourScheme(shell);
  }
  shell.state.MenuOnScreen = -1;
}

}  // namespace orbidex
