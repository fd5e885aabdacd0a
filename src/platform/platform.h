// Everything the system's code may touch of the host, in one bundle. The
// Linux build and the tests each put one together from their own backends.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos_files.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/processes.h"
#include "platform/speaker.h"

namespace orbidex {

class CommandInterpreter;

struct Platform {
  Platform(Display& displayBackend, KeySource& keySource, Speaker& speakerBackend,
           const Clock& clockBackend, Random& randomSource, DosFiles fileLayer,
           PrinterPort& printerPort)
      : display(displayBackend),
        speaker(speakerBackend),
        clock(clockBackend),
        random(randomSource),
        files(std::move(fileLayer)),
        printer(printerPort),
        keyboard(keySource, displayBackend, console, clockBackend) {}

  Console console;
  Display& display;
  Speaker& speaker;
  const Clock& clock;
  Random& random;
  DosFiles files;
  PrinterPort& printer;
  Keyboard keyboard;
  // Set by the host that owns the backends.
  Processes* processes = nullptr;
  CommandInterpreter* commands = nullptr;
};

}  // namespace orbidex
