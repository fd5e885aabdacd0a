// Bytes the terminal receives from the shell's menu screen: for one down
// arrow after the first frame (goal <= 400, and within 1.05 x the least a
// terminal could be sent for the cells that changed) and for a full redraw
// (goal <= 6 KB; F9 forces one). Runs the built program in a pseudo-terminal.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

std::vector<Cell> Cells(const TerminalSession& term) {
  std::vector<Cell> cells;
  for (int r = 1; r <= term.Rows(); ++r)
    for (int c = 1; c <= term.Columns(); ++c) cells.push_back(term.CellAt(r, c));
  return cells;
}

bool SameLook(const Cell& a, const Cell& b) {
  return a.foreground == b.foreground && a.background == b.background &&
         a.defaultForeground == b.defaultForeground &&
         a.defaultBackground == b.defaultBackground && a.bold == b.bold &&
         a.reverse == b.reverse && a.blink == b.blink;
}

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t Digits(int n) { return std::to_string(n).size(); }

// The least an ANSI terminal can be sent to change before into after: a
// cursor address for each stretch of changed cells (or the unchanged cells
// between two stretches written again, where that is shorter), their
// characters, and for each change of look only the colours that change
// ("ESC[93m"); the look of the first changed cell is taken as set already.
std::uint64_t LeastBytes(const std::vector<Cell>& before, const std::vector<Cell>& after,
                         int columns) {
  auto changed = [&](std::size_t i) {
    return !(after[i].glyph == before[i].glyph && SameLook(after[i], before[i]));
  };
  std::uint64_t bytes = 0;
  const Cell* pen = nullptr;
  auto write = [&](const Cell& cell) {
    if (pen != nullptr && !SameLook(*pen, cell)) {
      std::size_t params = 0;
      if (cell.foreground != pen->foreground) params += 3;  // 3x or 9x and a separator
      if (cell.background != pen->background) params += 3;
      bytes += 2 + std::max<std::size_t>(params, 2);  // ESC [ ... m
    }
    pen = &cell;
    bytes += Utf8Length(cell.glyph);
  };
  const std::size_t rows = after.size() / static_cast<std::size_t>(columns);
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t last = 0;  // one past the last changed cell written, 0: none yet
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
      const std::size_t i = r * static_cast<std::size_t>(columns) + c;
      if (!changed(i)) continue;
      const std::size_t address = 4 + Digits(static_cast<int>(r + 1)) + Digits(static_cast<int>(c + 1));
      if (last == 0 || last < c) {
        std::size_t gap = 0;
        bool sameLook = last != 0;
        for (std::size_t g = last; sameLook && g < c; ++g) {
          const Cell& cell = after[r * static_cast<std::size_t>(columns) + g];
          sameLook = pen != nullptr && SameLook(*pen, cell);
          gap += Utf8Length(cell.glyph);
        }
        bytes += sameLook ? std::min(gap, address) : address;
      }
      write(after[i]);
      last = c + 1;
    }
  }
  return bytes;
}

struct KeyBytes {
  std::uint64_t sent = 0;
  std::uint64_t least = 0;
};

// Sends a key, waits for its effect and for the output to stop, and returns
// the bytes that arrived with the least that the change needed.
KeyBytes BytesFor(TerminalSession& term, Key key, const ScreenCondition& effect) {
  term.Settle(std::chrono::milliseconds{200});
  const std::uint64_t before = term.BytesReceived();
  const std::vector<Cell> shown = Cells(term);
  term.Press(key);
  if (!term.WaitFor(effect, "the key's effect")) std::exit(1);
  term.Settle(std::chrono::milliseconds{200});
  return {term.BytesReceived() - before, LeastBytes(shown, Cells(term), term.Columns())};
}

}  // namespace

int main() {
  TempPackageDir package;
  TerminalSession term(ShellIn(package));
  if (!term.WaitFor(TitleScreenShown, "the title screen")) return 1;
  const std::uint64_t firstFrame =
      BytesFor(term, Key::Enter, MenuShows(kMainMenuTitle, kMainItemRows[0])).sent;

  Figures down;
  std::uint64_t sentDown = 0, leastDown = 0;
  KeyBytes firstDown;
  for (int round = 0; round < 3; ++round)
    for (int item = 1; item <= 6; ++item) {
      const KeyBytes bytes = BytesFor(term, Key::Down, MarkerAt(kMainItemRows[item % 6]));
      if (round == 0 && item == 1) firstDown = bytes;
      down.Add(bytes.sent);
      sentDown += bytes.sent;
      leastDown += bytes.least;
    }

  Figures redraw;
  for (int round = 0; round < 3; ++round) {
    redraw.Add(BytesFor(term, Key::F9, ShowsAt(3, 1, "F9: color on ")).sent);
    redraw.Add(BytesFor(term, Key::F9, ShowsAt(3, 1, "F9: color off")).sent);
  }

  std::printf("first menu frame after the title screen: %llu bytes\n",
              static_cast<unsigned long long>(firstFrame));
  down.Print("one down arrow", 400);
  std::printf("down from item 1 to 2: %llu bytes, the least %llu: ratio %.3f (goal <= 1.05)\n",
              static_cast<unsigned long long>(firstDown.sent),
              static_cast<unsigned long long>(firstDown.least),
              static_cast<double>(firstDown.sent) / static_cast<double>(firstDown.least));
  std::printf("every down arrow: %llu bytes, the least %llu: ratio %.3f (goal <= 1.05)\n",
              static_cast<unsigned long long>(sentDown), static_cast<unsigned long long>(leastDown),
              static_cast<double>(sentDown) / static_cast<double>(leastDown));
  redraw.Print("full redraw (F9)", 6144);

  term.Press(Key::Esc);
  if (!term.WaitFor(TitleScreenShown, "the closing title screen")) return 1;
  term.Send("x");
  return term.WaitForExit().exited ? 0 : 1;
}
