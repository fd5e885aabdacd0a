// The title screen left waiting for 5 seconds: the shell's CPU use (goal
// <= 10% of one core) and how many dot changes reach the terminal (goal
// >= 200 a second). Runs the built program in a pseudo-terminal.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell_screens.h"
#include "terminal_harness.h"

using namespace orbidex::e2e;
using Clock = std::chrono::steady_clock;

namespace {

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks; the fields after it are plain.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int n = 3; fields >> field; ++n) {
    if (n == 14) utime = std::stol(field);
    if (n == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// Foreground colours of the emblem's area, rows 7 to 25, columns 23 to 53.
std::vector<int> EmblemColours(const TerminalSession& term) {
  std::vector<int> colours;
  for (int r = 7; r <= 25; ++r)
    for (int c = 23; c <= 53; ++c) colours.push_back(term.Foreground(r, c));
  return colours;
}

}  // namespace

int main() {
  TempPackageDir package;
  TerminalSession term(ShellIn(package));
  if (!term.WaitFor(TitleScreenShown, "the title screen")) return 1;

  const auto window = std::chrono::seconds{5};
  const long ticks0 = CpuTicks(term.Pid());
  const std::uint64_t bytes0 = term.BytesReceived();
  const auto start = Clock::now();
  std::vector<int> seen = EmblemColours(term);
  long changes = 0;
  long frames = 0;
  while (Clock::now() - start < window) {
    if (!term.Pump(std::chrono::milliseconds{5})) continue;
    ++frames;
    const std::vector<int> now = EmblemColours(term);
    for (std::size_t i = 0; i < now.size(); ++i) changes += now[i] != seen[i];
    seen = now;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long ticks = CpuTicks(term.Pid()) - ticks0;
  const double cpu =
      100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  const double bytes = static_cast<double>(term.BytesReceived() - bytes0);

  std::printf("title screen for %.1f s\n", seconds);
  std::printf("CPU of the shell          %6.1f %% of one core  (goal <= 10 %%)\n", cpu);
  std::printf("dot colour changes seen   %6.0f per second      (goal >= 200)\n",
              static_cast<double>(changes) / seconds);
  std::printf("output                    %6.0f bytes per second in %.0f reads per second\n",
              bytes / seconds, static_cast<double>(frames) / seconds);
  std::printf("dots on screen            %6d\n", CountEmblemDots(term));

  term.Signal(SIGTERM);
  return term.WaitForExit().ended ? 0 : 1;
}
