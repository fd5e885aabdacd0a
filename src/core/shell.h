// The one context of a run: its state, the options, the colour scheme, the
// file-name table and a reference to the platform. Every operation of the
// system is a free function taking it by reference; nothing is global, so
// tests can run two shells side by side.
//
// Naming: the fields of ShellState and PrintState are the product's own
// names for its shared state (CurrentMenu, SoundOn, PrintCancelled, ...) and
// are PascalCase, as the system has always called them; every other field of
// the sources is lowerCamelCase. tests/unit/field_names_test.cpp holds the
// rule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/colour_scheme.h"
#include "core/file_name_table.h"
#include "core/options_record.h"
#include "core/print_state.h"
#include "platform/platform.h"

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
  // Insert or overwrite in the line field editor; true means overwrite. It
  // outlives a field, so the next field opens in the mode the last one left.
  bool FieldInsertMode = false;
};

// Which failure handler is in effect.
enum class FailureHandler { kModule, kPrinter };

struct Shell {
  explicit Shell(Platform& platform) : os(platform) {}
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Platform& os;
  ShellState state;
  OptionsRecord options;
  ColourScheme scheme;
  FileNameTable fileNames;
  std::string currentNatalName;
  PrintState print;

  FailureHandler handler = FailureHandler::kModule;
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
