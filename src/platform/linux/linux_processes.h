// Sibling programs on Linux: a child by posix_spawn that we wait for, or an
// exec in place of this process. Arguments go to execv-style calls as they
// are; no shell is involved.
#pragma once

#include <functional>
#include <string>

#include "platform/processes.h"

namespace orbidex {

class LinuxProcesses : public Processes {
 public:
  // beforeExec gives the terminal and the sound device up before an exec;
  // afterFailedExec takes them back when the exec did not happen.
  LinuxProcesses(std::function<void()> beforeExec, std::function<void()> afterFailedExec);

  // The child starts with the signal mask and dispositions of a freshly
  // started program, in our process group, so that it owns the terminal
  // (and Ctrl+C) as we did.
  void RunAndWait(const std::string& hostProgram, const std::string& tail) override;
  int HandOver(const std::string& hostProgram, const std::string& tail) override;

 private:
  std::function<void()> beforeExec_;
  std::function<void()> afterFailedExec_;
};

}  // namespace orbidex
