// zereruze: the planner-building program. The shell hands over to it with
// the tail "≈1.4" or "≈4.4"; it builds a planner file for every person in
// PLANNERS, adds each to the planner archive, and starts the shell again
// with the same tail, so that the shell reopens at the item after the work.
#include <string>
#include <vector>

#include "core/resume_tail.h"
#include "core/shell.h"
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/linux/linux_host.h"
#include "platform/own_program.h"
#include "siblings/common/sibling_screen.h"
#include "siblings/zereruze/planner_builder.h"
#include "siblings/zereruze/shell_return.h"
#include "startup/start_up.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

int main(int argc, char** argv) {
  using namespace orbidex;
  const std::string tail = TailFromArguments(argc, argv);
  LinuxHost host;
  Shell shell(host.platform());
  StartUp(shell);

  // The archivers' own words are kept to explain a failure, not shown.
  std::vector<std::string> toolOutput;
  LinuxCommandInterpreter interpreter(
      shell.os.files, [&toolOutput](std::string_view line) { toolOutput.emplace_back(line); });
  zereruze::BuildPlanners(shell, interpreter, &toolOutput);

  const std::string searchPath = HostCommandSettings().searchPath;
  const auto program =
      zereruze::FindShellProgram(OwnProgramPath(), searchPath, shell.os.files.CurrentDirectory());
  std::string problem = "it is neither beside zereruze nor on the search path";
  if (program) {
    siblings::LeaveScreen(shell);
    const int error = shell.os.processes.HandOver(*program, tail);
    problem = "starting it failed with error " + std::to_string(error);
  }

  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ResetScrollArea();
  screen.ClearScreen();
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(10, 2,
                 FitText(" The Orbidex shell (" + std::string(zereruze::kShellProgram) +
                             ") cannot be started: " + problem + ".",
                         78));
  siblings::DrawKeyHelp(shell, kRows, " Press any key to end. ");
  AlarmSound(shell);
  shell.keys().DiscardWaiting();
  shell.keys().WaitKey();
  siblings::LeaveScreen(shell);
  return 1;
}
