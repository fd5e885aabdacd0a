// The one context of a run: its state, the options, the colour scheme, the
// file-name table and a reference to the platform. Every operation of the
// system is a free function taking it by reference; nothing is global, so
// tests can run two shells side by side.
//
// The PascalCase fields (CurrentMenu, SoundOn, LastErrorCode, ...) are the
// product's own names for its shared state, kept as the system has always
// called them; they are not a slip of style.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "natal/file_name_table.h"
#include "options/options_record.h"
#include "platform/platform.h"
#include "print/print_state.h"
#include "ui/colour_scheme.h"

namespace orbidex {

struct ShellState {
  std::int16_t CurrentMenu = 0;
  std::int16_t CurrentItem = 1;
  std::int16_t ReturnItem = 0;
  std::int16_t MenuOnScreen = -1;
  std::int16_t MarkerRow = 9;
  bool SoundOn = true;
  bool ColourChanged = false;
  bool SoundChanged = false;
  int LastErrorCode = 0;
};

// Which failure handler is in effect.
enum class FailureHandler { Module, Printer };

struct Shell {
  explicit Shell(Platform& platform) : os(platform) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Platform& os;
  ShellState state;
  OptionsRecord options;
  ColourScheme scheme;
  NatalDirectory natal;
  std::string currentNatalName;
  bool FieldInsertMode = false;
  PrintState print;

  FailureHandler handler = FailureHandler::Module;
  // The printer failure handler, set by the printing subsystem.
  std::function<void(Shell&, int)> printerTrouble;

  // Hands a platform call's result to the failure handler in effect; true
  // when the call succeeded. The module handler records the number in
  // LastErrorCode and the caller goes on as if the step had done nothing.
  bool Check(int error);

  Console& screen() { return os.console; }
  Keyboard& keys() { return os.keyboard; }
};

}  // namespace orbidex
