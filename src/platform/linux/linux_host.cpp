#include "platform/linux/linux_host.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/own_program.h"

namespace orbidex {

namespace {

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    // A directory removed under us still works by the relative name.
    if (errno != ERANGE) return ".";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

// How long a write may go without the printer taking a byte before the
// printer counts as not ready: 20 seconds, or ORBIDEX_PRINTER_WAIT seconds
// (a fraction allowed) for a slow printer or a test.
std::chrono::milliseconds PrinterStallLimit() {
  const char* setting = std::getenv("ORBIDEX_PRINTER_WAIT");
  if (setting != nullptr) {
    char* end = nullptr;
    const double seconds = std::strtod(setting, &end);
    if (end != setting && *end == '\0' && seconds > 0 && seconds < 24 * 3600)
      return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  }
  return std::chrono::seconds(20);
}

}  // namespace

LinuxHost::LinuxHost()
    : files_(CurrentDirectory()),
      programFiles_(OwnProgramDirectory()),
      processes_([this] { PrepareForExec(); }, [this] { RecoverAfterFailedExec(); }),
      printer_(files_, PrinterStallLimit()),
      // The console is the platform's, made after the interpreter; lines
      // reach it only once a command runs.
      commands_(files_, [this](std::string_view line) { ConsoleOutput(platform_.console)(line); }),
      platform_(terminal_, terminal_, speaker_, clock_, random_, files_, processes_, commands_,
                printer_, &programFiles_) {}

LinuxHost::~LinuxHost() {
  // The last screen the program drew is what stays on a terminal without a
  // separate screen for full-screen programs.
  terminal_.Present(platform_.console);
}

void LinuxHost::PrepareForExec() {
  terminal_.Present(platform_.console);
  speaker_.Close();
  terminal_.PrepareForExec();
}

void LinuxHost::RecoverAfterFailedExec() { terminal_.TakeBack(platform_.console); }

}  // namespace orbidex
