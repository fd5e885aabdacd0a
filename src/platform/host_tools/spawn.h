// Starting, waiting for and replacing processes: the one place where the
// package calls posix_spawn, exec, waitpid and kill. Arguments reach the
// program as they are; no shell is ever involved.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace orbidex {

struct SpawnRequest {
  std::string program;            // host path of the executable
  std::vector<std::string> argv;  // argv[0] first
  // Descriptors for the child's standard streams; -1 keeps ours. With
  // inputFromNull standard input is /dev/null, so a question reads end of file.
  bool inputFromNull = false;
  int outputFd = -1;
  int errorFd = -1;
  std::string directory;  // the child's working directory; empty: ours
  // Its own process group, so that a kill also ends what it started.
  bool ownProcessGroup = false;
};

// Starts the child with the signal mask and dispositions of a freshly
// started program. Returns 0 and its pid, or the errno of the failure.
int SpawnProcess(const SpawnRequest& request, pid_t& pid);

// The child's status once it has ended: its exit status, or 128 + the
// signal that ended it. nullopt while it runs. A child that cannot be
// waited for (not ours) reports 126.
std::optional<int> ExitStatusIfEnded(pid_t pid);
// Waits until the child has ended and returns its status as above.
int WaitForExit(pid_t pid);
// Kills the child and its process group, then reaps it.
void KillAndReap(pid_t pid);

// Replaces this process by the program, with nothing blocked. Returns only
// when that failed, with the errno; the signal mask is then as before.
int ReplaceProcess(const std::string& program, const std::vector<std::string>& argv);

}  // namespace orbidex
