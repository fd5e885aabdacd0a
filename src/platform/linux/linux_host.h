// The program's hold on the Linux host: the terminal, the speaker, the clock
// and the random generator, bundled as the Platform the system runs on.
// Constructing it takes the terminal over; destroying it gives it back.
#pragma once

#include "platform/clock.h"
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/linux/alsa_speaker.h"
#include "platform/linux/linux_printer_port.h"
#include "platform/linux/linux_processes.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/terminal.h"
#include "platform/platform.h"

namespace orbidex {

class LinuxHost {
 public:
  LinuxHost();
  ~LinuxHost();
  LinuxHost(const LinuxHost&) = delete;
  LinuxHost& operator=(const LinuxHost&) = delete;

  Platform& platform() { return platform_; }

  // Before another program takes the process over (exec): the terminal is
  // restored fully and the sound device let go.
  void PrepareForExec();
  // The exec failed: the terminal is taken back and repainted.
  void RecoverAfterFailedExec();

 private:
  Terminal terminal_;
  AlsaSpeaker speaker_;
  SystemClock clock_;
  LcgRandom random_;
  DosFiles files_;
  DosFiles programFiles_;
  LinuxProcesses processes_;
  LinuxPrinterPort printer_;
  LinuxCommandInterpreter commands_;
  Platform platform_;
};

}  // namespace orbidex
