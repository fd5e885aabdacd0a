// Bytes the terminal receives from the shell's menu screen: for one down
// arrow after the first frame (goal <= 400) and for a full redraw (goal
// <= 6 KB; F9 forces one). Runs the built program in a pseudo-terminal.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell_screens.h"
#include "terminal_harness.h"

using namespace orbidex::e2e;

namespace {

struct Figures {
  std::uint64_t min = UINT64_MAX, max = 0, total = 0;
  int count = 0;
  void Add(std::uint64_t n) {
    min = std::min(min, n);
    max = std::max(max, n);
    total += n;
    ++count;
  }
  void Print(const char* what, std::uint64_t goal) const {
    std::printf("%-26s %3d samples  min %6llu  mean %8.1f  max %6llu bytes  (goal <= %llu)\n", what,
                count, static_cast<unsigned long long>(min),
                count ? static_cast<double>(total) / count : 0.0,
                static_cast<unsigned long long>(max), static_cast<unsigned long long>(goal));
  }
};

// Sends a key, waits for its effect and for the output to stop, and returns
// the bytes that arrived.
std::uint64_t BytesFor(TerminalSession& term, Key key, const ScreenCondition& effect) {
  term.Settle(std::chrono::milliseconds{200});
  const std::uint64_t before = term.BytesReceived();
  term.Press(key);
  if (!term.WaitFor(effect, "the key's effect")) std::exit(1);
  term.Settle(std::chrono::milliseconds{200});
  return term.BytesReceived() - before;
}

}  // namespace

int main() {
  TempPackageDir package;
  TerminalSession term(ShellIn(package));
  if (!term.WaitFor(TitleScreenShown, "the title screen")) return 1;
  const std::uint64_t firstFrame =
      BytesFor(term, Key::Enter, MenuShows(kMainMenuTitle, kMainItemRows[0]));

  Figures down;
  for (int round = 0; round < 3; ++round)
    for (int item = 1; item <= 6; ++item)
      down.Add(BytesFor(term, Key::Down, MarkerAt(kMainItemRows[item % 6])));

  Figures redraw;
  for (int round = 0; round < 3; ++round) {
    redraw.Add(BytesFor(term, Key::F9, ShowsAt(3, 1, "F9: color on ")));
    redraw.Add(BytesFor(term, Key::F9, ShowsAt(3, 1, "F9: color off")));
  }

  std::printf("first menu frame after the title screen: %llu bytes\n",
              static_cast<unsigned long long>(firstFrame));
  down.Print("one down arrow", 400);
  redraw.Print("full redraw (F9)", 6144);

  term.Press(Key::Esc);
  if (!term.WaitFor(TitleScreenShown, "the closing title screen")) return 1;
  term.Send("x");
  return term.WaitForExit().exited ? 0 : 1;
}
