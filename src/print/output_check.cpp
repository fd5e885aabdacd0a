/*
 * Holds a two-sided job between its sides. The warning goes into the caller's text area, the
 * diagram into a second scrolling area below it, and a key press ends the pause. The caller's
 * area, colours and cursor are then set up again, so side B's messages carry on under the warning.
 */
#include "print/output_check.h"

#include <array>

#include "platform/cp437.h"
#include "ui/colours.h"

namespace orbidex {

using namespace orbidex::literals;

namespace {

using FlipDiagram = std::array<std::string_view, 9>;

constexpr FlipDiagram kBookletDiagram = {
    "┌────────────────────────────────────────────────────────────────────┐"_cp,
    "│          for booklet size flip the paper length-wise               │"_cp,
    "│                                                                    │"_cp,
    "│                        ┌─────────────┐                             │"_cp,
    "│                        │             │                             │"_cp,
    "│                        │             │     <---flip--->            │"_cp,
    "│                        │             │                             │"_cp,
    "│                        └─────────────┘                             │"_cp,
    "└────────────────────────────────────────────────────────────────────┘"_cp,
};

constexpr FlipDiagram kPocketWalletDiagram = {
    "┌────────────────────────────────────────────────────────────────────┐"_cp,
    "│      for pocket and wallet sizes flip the paper width-wise         │"_cp,
    "│                                                                    │"_cp,
    "│                        ┌─────────────┐      /|\\                    │"_cp,
    "│                        │             │       |                     │"_cp,
    "│                        │             │      flip                   │"_cp,
    "│                        │             │       |                     │"_cp,
    "│                        └─────────────┘      \\|/                    │"_cp,
    "└────────────────────────────────────────────────────────────────────┘"_cp,
};

// Counts bytes, which equal columns only because the _cp literals hold one byte per character; in
// UTF-8 each box-drawing character would take three.
constexpr bool LinesAre70Wide(const FlipDiagram& diagram) {
  for (std::string_view line : diagram)
    if (line.size() != 70) return false;
  return true;
}
static_assert(LinesAre70Wide(kBookletDiagram) && LinesAre70Wide(kPocketWalletDiagram));

constexpr std::array<std::string_view, 6> kWarning = {
    "",
    "C H E C K   O U T P U T   F O R   R E A S O N A B L N E S S  ! ! !",
    "If anything can go wrong, itt will.  (Grimby's Law)",
    "Sometimes printers double-feed -- it WILL happen -- really!",
    "",
    "Flip output stack, put back into printer.  Press ENTER to print side B.",
};

// Rows 16 to 24 are nine rows, one for each line of a FlipDiagram; a taller diagram would scroll
// its top away.
constexpr int kDiagramTop = 16;
constexpr int kDiagramBottom = 24;

// Matches the exact capital letter; for an empty or other size the null result skips the drawing,
// but the pause still happens.
const FlipDiagram* DiagramFor(std::string_view size) {
  if (size == "B") return &kBookletDiagram;
  if (size == "P" || size == "W") return &kPocketWalletDiagram;
  return nullptr;
}

}  // namespace

void OutputCheck(Shell& shell, std::string_view size) {
  Console& screen = shell.screen();
  for (std::string_view line : kWarning) screen.WriteLine(line);

  // Read after the warning is written and before the cursor moves to the diagram.
  const int row = screen.Row();
  screen.SetScrollArea(kDiagramTop, kDiagramBottom);
  screen.Locate(kDiagramTop, 1);
  screen.ShowCursor(false);
  screen.ClearScrollArea();
  SelectColours(shell, ColourRole::kPage);
  if (const FlipDiagram* diagram = DiagramFor(size)) {
    for (std::size_t i = 0; i < diagram->size(); ++i) {
      screen.Write((*diagram)[i]);
      // The ninth line ends on row 24, the bottom of the area, where a further new line would
      // scroll the top border off.
      if (i + 1 < diagram->size()) screen.NewLine();
    }
  }

  shell.keys().WaitKey();

  SelectColours(shell, ColourRole::kTitle);
  screen.ClearScrollArea();
  screen.SetScrollArea(1, 15);
  screen.Locate(row, 1);
  screen.ShowCursor(true);
  // Keys typed ahead must not answer the caller's next question: in the planner job a spare ENTER
  // would choose all sheets of side B.
  shell.keys().DiscardWaiting();
  screen.NewLine();
}

}  // namespace orbidex
