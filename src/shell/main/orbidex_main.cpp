// The menu shell.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/resume_tail.h"
#include "core/shell.h"
#include "core/version.h"
#include "platform/linux/linux_host.h"
#include "shell/shell_run.h"

namespace {

constexpr const char* kUsage =
    "usage: orbidex\n"
    "The Orbidex personal planner: a menu shell that takes a person's natal\n"
    "details, computes the planets' places and builds and prints monthly\n"
    "planners to the printer port (LPT1.PRN in the current directory, for\n"
    "tivorepa to render). It works on the files of the current directory; the\n"
    "installed orbidex sets up ~/Orbidex (or $ORBIDEX_HOME) and starts there.\n"
    "  --help     shows this and exits\n"
    "  --version  shows the version and exits\n"
    "See orbidex(1).\n";

// --help and --version answer before the terminal is taken over, so they
// work in a pipe and leave the terminal's modes as they were.
bool AnsweredOnTheCommandLine(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string_view argument = argv[1];
  if (argument == "--help") {
    std::fputs(kUsage, stdout);
    return true;
  }
  if (argument == "--version") {
    std::printf("orbidex %s\n", std::string(orbidex::kOrbidexVersion).c_str());
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredOnTheCommandLine(argc, argv)) return 0;
  orbidex::LinuxHost host;
  orbidex::Shell shell(host.platform());
  orbidex::StartUp(shell);
  orbidex::RunShell(shell, orbidex::TailFromArguments(argc, argv));
  return 0;
}
