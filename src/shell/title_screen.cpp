#include "shell/title_screen.h"

#include <algorithm>
#include <cstdint>

#include "core/version.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

const std::array<ScreenPosition, 48> EmblemDots = {{
    {7, 35},  {7, 38},  {7, 41},  {8, 32},  {8, 44},  {9, 30},  {9, 46},  {10, 27},
    {10, 49}, {11, 26}, {11, 50}, {12, 38}, {13, 24}, {13, 32}, {13, 44}, {13, 52},
    {14, 23}, {14, 36}, {14, 40}, {14, 53}, {15, 34}, {15, 42}, {16, 23}, {16, 30},
    {16, 46}, {16, 53}, {17, 34}, {17, 42}, {18, 23}, {18, 36}, {18, 40}, {18, 53},
    {19, 24}, {19, 32}, {19, 44}, {19, 52}, {20, 38}, {21, 26}, {21, 50}, {22, 27},
    {22, 49}, {23, 30}, {23, 46}, {24, 32}, {24, 44}, {25, 35}, {25, 38}, {25, 41},
}};

namespace {

// The maker's notice block (60 columns from column 21, rows 1 and 2).
constexpr std::string_view kRightsNotice = " (c) 1991-2026 Quillmoor Inc.  All rights reserved.";
constexpr std::string_view kTelephoneLine = "                         Tel. (555) 010-4477";
constexpr std::array<std::string_view, 3> kFurtherNotices = {
    "Free software under the GNU AGPL 3.0+.",
    "It comes with ABSOLUTELY NO WARRANTY.",
    "See `License information' for details.",
};
constexpr std::array<std::string_view, 4> kDistributionNotice = {
    " Share it with  ",
    " friends on the ",
    " terms of its   ",
    " license.       ",
};

void Paint(Shell& shell) {
  Console& screen = shell.screen();
  const ColourScheme& c = shell.scheme;
  SelectColours(shell, ColourRole::kNormal);
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.ShowCursor(false);

  SelectColours(shell, c.colourDim, c.colourTitleBack);
  screen.WriteAt(1, 1, "                tm ");
  SelectColours(shell, ColourRole::kTitle);
  screen.WriteAt(2, 1, FitText("  O r b i d e x", 19));
  screen.WriteAt(3, 1, std::string(19, ' '));
  screen.WriteAt(4, 1, " Personal Planner  ");
  SelectColours(shell, c.colourDim, c.colourTitleBack);
  screen.WriteAt(5, 1, std::string(19, ' '));

  SelectColours(shell, ColourRole::kPage);
  screen.WriteAt(1, 21, FitText(kRightsNotice, 60));
  screen.WriteAt(2, 21, FitText(kTelephoneLine, 60));
  for (int row = 3; row <= 5; ++row) screen.WriteAt(row, 21, std::string(60, ' '));
  SelectColours(shell, c.colourDim, c.colourPageBack);
  screen.WriteAt(2, 22, "version " + std::string(kOrbidexVersion));
  // Each notice line is a field of columns 22 to 60.
  for (int i = 0; i < 3; ++i)
    screen.WriteAt(3 + i, 22, FitText(kFurtherNotices[static_cast<std::size_t>(i)], 39));
  SelectColours(shell, ColourRole::kPageEmphasis);
  for (int i = 0; i < 4; ++i)
    screen.WriteAt(2 + i, 65, kDistributionNotice[static_cast<std::size_t>(i)]);

  SelectColours(shell, ColourRole::kNormal);
  for (const ScreenPosition& dot : EmblemDots) screen.WriteAt(dot.row, dot.column, ".");
  screen.WriteAt(25, 55, "tm");
  screen.WriteAt(25, 1, ColourIndicator(shell));
  screen.WriteAt(25, 64, "press ENTER to go");
}

}  // namespace

void TitleScreen(Shell& shell) {
  Console& screen = shell.screen();
  Random& random = shell.os.random;
  Paint(shell);
  // The dots twinkle at about one a millisecond, drawn a frame's worth at a
  // time; between frames the program sleeps until the next one or a key.
  // The keyboard wait is also what presents the screen and runs the F9 and
  // F10 traps.
  constexpr std::int64_t kFrameMs = 16;
  constexpr int kDotsPerFrame = 16;
  std::int64_t frame = shell.os.clock.MonotonicMs();
  for (;;) {
    frame += kFrameMs;
    if (!shell.keys().WaitKeyUntil(frame).empty()) break;
    if (shell.state.ColourChanged) {
      shell.state.ColourChanged = false;
      Paint(shell);
      continue;
    }
    // After a stall (a suspended terminal, a slow link) start afresh
    // rather than draw the missed frames in a burst.
    frame = std::max(frame, shell.os.clock.MonotonicMs() - kFrameMs);
    for (int i = 0; i < kDotsPerFrame; ++i) {
      const auto k = static_cast<std::size_t>(random.Next() * 48 + 1);
      const ScreenPosition& dot = EmblemDots[k - 1];
      screen.Locate(dot.row, dot.column);
      if (shell.options.colourDisplay) {
        SelectColours(shell, static_cast<int>(random.Next() * 15 + 1), 0);
      } else if (static_cast<int>(random.Next() * 2 + 1) == 1) {
        SelectColours(shell, ColourRole::kNormal);
      } else {
        SelectColours(shell, shell.scheme.colourBright, shell.scheme.colourBlack);
      }
      screen.Write(".");
    }
  }
  AttentionBeep(shell);
  shell.keys().DiscardWaiting();
}

}  // namespace orbidex
