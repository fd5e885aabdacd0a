#include "runner/sibling_programs.h"

#include <string>

#include "platform/processes.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

void ReportTrouble(Shell& shell, std::string_view programPath) {
  TroubleBox(shell, "run program " + std::string(programPath));
  shell.state.MenuOnScreen = -1;
}

// A program path with no directory names one of the package's own programs,
// found where the shell's program file lies (Platform::programFiles); any
// other is the user's program directory, read as every data file name is.
bool IsBareName(std::string_view programPath) {
  return programPath.find_first_of(":\\/") == std::string_view::npos;
}

// The check both ways of starting make first: the program file must open
// for reading. Gives its host path, or "" after the trouble box.
std::string ProgramFileOrTrouble(Shell& shell, std::string_view programPath) {
  shell.state.MenuOnScreen = -1;
  shell.state.LastErrorCode = 0;
  const DosFiles& files = IsBareName(programPath) ? shell.os.programFiles : shell.os.files;
  std::string hostPath;
  if (shell.Check(FindProgramFile(files, programPath, hostPath))) return hostPath;
  ReportTrouble(shell, programPath);
  return {};
}

}  // namespace

void RunSiblingProgram(Shell& shell, std::string_view programPath, std::string_view tail) {
  const std::string program = ProgramFileOrTrouble(shell, programPath);
  if (program.empty()) return;
  Platform& os = shell.os;
  // What the screen shows (the busy banner) stays up until the child draws.
  os.keyboard.Present();
  os.display.Suspend();
  shell.os.processes.RunAndWait(program, std::string(tail));
  os.display.Resume(os.console);
  // Keys the child left unread were meant for it, not for the shell.
  os.keyboard.DiscardWaiting();
}

void HandOverToSibling(Shell& shell, std::string_view programPath, std::string_view tail) {
  const std::string program = ProgramFileOrTrouble(shell, programPath);
  if (program.empty()) return;
  const std::string commandTail(tail.size() > kHandOverTailLimit ? std::string_view() : tail);
  // Returns only when the exec failed; the terminal is ours again then.
  shell.Check(shell.os.processes.HandOver(program, commandTail));
  ReportTrouble(shell, programPath);
}

}  // namespace orbidex
