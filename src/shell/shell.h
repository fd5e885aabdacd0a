// The one context of a shell run: its state, the options, the colour scheme,
// the file-name table and a reference to the platform. Every operation of the
// system is a free function taking it by reference; nothing is global, so
// tests can run two shells side by side.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "print/print_state.h"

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

struct OptionsRecord {
  bool colourDisplay = true;
  std::string archiveName = "PLANNERS";
  std::string programDirectory;
  std::string fontDirectory;
  std::string archiveMethod = "LZH";
  std::string optionsVersion;
};

struct ColourScheme {
  int colourBlack = 0;
  int colourNormal = 7;
  int colourBright = 15;
  int colourDim = 8;
  int colourAccent = 11;
  int colourHighlight = 14;
  int colourBlink = 30;
  int colourAlertBack = 4;
  int colourPageBack = 2;
  int colourTitleBack = 1;
};

// The file-name table shared by every picker: slots 1 to natalCount are the
// current listing, slot 0 is never used.
struct NatalDirectory {
  static constexpr int kCapacity = 512;
  std::array<std::string, kCapacity + 1> natalNames;  // 8 characters, blank padded
  std::array<std::string, kCapacity + 1> natalExts;   // 3 characters
  std::array<std::string, kCapacity + 1> natalMarks;  // 1 character
  std::int16_t natalCount = 0;
  bool listingCut = false;  // the last natal scan found more than kCapacity names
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
