#include "runner/preparation_steps.h"

#include <string>

#include "astro/natal_file/natal_file.h"
#include "core/menu_numbers.h"
#include "core/resume_tail.h"
#include "natal/file_picker.h"
#include "runner/sibling_programs.h"
#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

constexpr std::string_view kBatchListFile = "PLANNERS";
constexpr std::string_view kPickerTitle = " enter filename for person to compute ";

std::string ProgramPath(const Shell& shell, std::string_view program) {
  return shell.options.programDirectory + std::string(program);
}

}  // namespace

void SpecifyPersonalDetails(Shell& shell) {
  std::string pattern = astro::NatalFileName("*");
  const std::string picked = FilePicker(shell, true, pattern, kPickerTitle);
  shell.currentNatalName = picked;
  if (!picked.empty()) {
    // A failed write is recorded only: the program still runs and asks
    // for the person itself.
    shell.Check(shell.os.files.ReplaceFile(kBatchListFile, picked + "\r\n"));
    ShowBusyBanner(shell);
    RunSiblingProgram(shell, ProgramPath(shell, kNatalDetailsProgram), SiblingTail(picked));
  }
  shell.state.MenuOnScreen = -1;
}

void ComputePlanetLocations(Shell& shell) {
  ShowBusyBanner(shell);
  RunSiblingProgram(shell, ProgramPath(shell, kPlanetProgram), SiblingTail(""));
}

void BuildPlannerFile(Shell& shell) {
  // The planner program starts the shell again at the next step, "Print a
  // planner".
  HandOverToSibling(shell, ProgramPath(shell, kPlannerProgram), ResumeTail(kPrepareMenu, 4));
}

void UnattendedProcessing(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kTitle);
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.WriteAt(3, 20, "Ready to perform unattended processing.");
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(11, 17, " Press  ENTER  to proceed or  ESC  to exit. ");
  if (!ConfirmBox(shell)) return;
  ShowBusyBanner(shell);
  // The planner program runs even when the planet program was missing: it
  // works from whatever positions are there.
  RunSiblingProgram(shell, ProgramPath(shell, kPlanetProgram), SiblingTail(""));
  // After a batch the shell comes back at "Unattended processing".
  HandOverToSibling(shell, ProgramPath(shell, kPlannerProgram), ResumeTail(kOtherMenu, 4));
}

}  // namespace orbidex
