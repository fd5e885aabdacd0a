// Everything the system's code may touch of the host, in one bundle. The
// Linux build and the tests each put one together from their own backends.
#pragma once

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos_files.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/processes.h"
#include "platform/speaker.h"

namespace orbidex {

// The backends belong to whoever assembled the platform and outlive it; the
// console model and the keyboard on top of it are the platform's own.
// programFileLayer addresses the package's own programs by bare name; without
// one they lie in the current directory with the data files.
struct Platform {
  Platform(Display& displayBackend, KeySource& keySource, Speaker& speakerBackend,
           const Clock& clockBackend, Random& randomSource, DosFiles& fileLayer,
           Processes& processRunner, CommandInterpreter& interpreter, PrinterPort& printerPort,
           const DosFiles* programFileLayer = nullptr)
      : display(displayBackend),
        speaker(speakerBackend),
        clock(clockBackend),
        random(randomSource),
        files(fileLayer),
        programFiles(programFileLayer != nullptr ? *programFileLayer : fileLayer),
        processes(processRunner),
        commands(interpreter),
        printer(printerPort),
        keyboard(keySource, displayBackend, console, clockBackend) {}

  Console console;
  Display& display;
  Speaker& speaker;
  const Clock& clock;
  Random& random;
  DosFiles& files;
  // Where a program path without a directory is found: the directory of the
  // shell's own program file, which is the package directory in a build and
  // the installed program directory otherwise.
  const DosFiles& programFiles;
  Processes& processes;
  CommandInterpreter& commands;
  PrinterPort& printer;
  Keyboard keyboard;
};

}  // namespace orbidex
