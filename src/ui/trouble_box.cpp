/*
 * Tells the person that an action failed and waits for an answer: ENTER returns at once, F1 shows
 * a page of advice first, and other keys sound the alarm. Any key leaves the advice page. Both
 * pages clear the whole screen and nothing is put back, so the caller must repaint its own.
 */
#include "ui/trouble_box.h"

#include <array>

#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"

namespace orbidex {

namespace {

// Rows 1 to 24 of the advice page; empty rows stay blank.
constexpr std::array<std::string_view, 24> kAdvice = {
    "",
    "Things to consider:",
    "",
    "Do you have all needed files?",
    "   The Orbidex software is distributed in 2 parts:",
    "      Part A (KVR19A.EXE) has the programs and data needed",
    "             to prepare natal charts and",
    "             to print a sample Orbidex planner and",
    "             to read and print the documentation.",
    "      Part B (KVR19B.EXE) has the additional programs and data needed",
    "             to compute and print custom Orbidex planners.",
    "",
    "To print a Orbidex planner, certain steps must be run in sequence:",
    "   Run `Specify personal details' to prepare natal information.",
    "   Run `Compute planet locations' for the time and place of planner use.",
    "   Run `Build the Orbidex planner file' to build the pages for printing.",
    "   `Print a planner' must be run after the preceding three steps.",
    "",
    "Are programs available to run?",
    "   To run a program, it must be on your hard disk in the CURRENT DIRECTORY or in",
    "   the DIRECTORY specified in the Orbidex `Installation options'.  Refer to your",
    "   computer manual or see your computer consultant to understand these terms.",
    "",
    "   For help call Quillmoor Inc., (555) 010-4477, or see `Where can I get help?'.",
};

// Evaluated while compiling, so a row that is too long stops the build. The size in bytes equals
// the columns because the rows are plain ASCII.
constexpr bool AdviceFitsRows() {
  for (std::string_view row : kAdvice)
    if (row.size() > 80) return false;
  return true;
}
static_assert(AdviceFitsRows(), "an advice row must not wrap");

// Only draws the page; waiting for a key is left to TroubleBox.
void ShowAdvicePage(Shell& shell) {
  Console& screen = shell.screen();
  // Selected before the clear so that the blank rows take the page colours too.
  SelectColours(shell, ColourRole::kPage);
  screen.ClearScreen();
  // Each row is placed on its own: rows 20 and 21 fill all 80 columns, and a
  // positioned write never leaves an empty row after them.
  for (std::size_t i = 0; i < kAdvice.size(); ++i)
    if (!kAdvice[i].empty()) screen.WriteAt(static_cast<int>(i) + 1, 1, kAdvice[i]);
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(25, 68, " Press ENTER ");
}

}  // namespace

void TroubleBox(Shell& shell, std::string_view action) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kPage);
  screen.ClearScreen();
  screen.Locate(9, 2);
  screen.Write("I tried to ");
  SelectColours(shell, ColourRole::kPageEmphasis);
  screen.Write(action);
  SelectColours(shell, ColourRole::kPage);
  screen.Write(" but it didn't work! ");

  SelectColours(shell, ColourRole::kAttention);
  screen.ShowCursor(false);
  screen.WriteAt(25, 1, " Press F1 for help ");
  // Nineteen characters from column 62 end exactly at column 80.
  screen.WriteAt(25, 62, " Press ENTER to go ");

  for (;;) {
    const std::string key = shell.keys().WaitKey();
    if (key == KeyEnter) return;
    // Only F1 gets past the loop to the advice page.
    if (key == KeyF1) break;
    AlarmSound(shell);
  }

  ShowAdvicePage(shell);
  shell.keys().WaitKey();
  // Drops keys typed ahead on the advice page, so that they do not answer the caller's next
  // screen.
  shell.keys().DiscardWaiting();
}

}  // namespace orbidex
