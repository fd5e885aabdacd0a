/*
 * Starts child processes with chosen streams, directory and signal state, and turns the way they
 * end into a single number. A caller keeps the pid from a successful start and ends with exactly
 * one reaping, by polling, waiting or killing. The last function starts no child but puts the
 * program in place of the calling process.
 */
#include "platform/host_tools/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace orbidex {

namespace {

// The pointers borrow from argv, which must stay alive and unchanged while they are used. The
// closing null marks the end of the list for exec.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The signals a program expects at their defaults: our terminal handlers
// would reset on exec anyway, this also covers anything we ignore.
sigset_t DefaultSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU,
                  SIGALRM, SIGUSR1, SIGUSR2, SIGWINCH})
    sigaddset(&set, sig);
  return set;
}

// Exit status 3 stays 3, while an end by SIGKILL, signal 9, gives 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 126;
}

// Ties each init to its destroy, so both objects are released on every way out of SpawnProcess.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

}  // namespace

int SpawnProcess(const SpawnRequest& request, pid_t& pid) {
  SpawnSetup s;
  if (request.inputFromNull)
    posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
  // Actions run in the order added. The duplicates on 1 and 2 lose close-on-exec, so pipe ends
  // opened with that flag still reach the program.
  if (request.outputFd >= 0) posix_spawn_file_actions_adddup2(&s.actions, request.outputFd, 1);
  if (request.errorFd >= 0) posix_spawn_file_actions_adddup2(&s.actions, request.errorFd, 2);
  if (!request.directory.empty())
    posix_spawn_file_actions_addchdir_np(&s.actions, request.directory.c_str());
  sigset_t none;
  sigemptyset(&none);
  const sigset_t defaults = DefaultSignals();
  posix_spawnattr_setsigmask(&s.attributes, &none);
  posix_spawnattr_setsigdefault(&s.attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (request.ownProcessGroup) {
    // Group 0 means a new group numbered like the child's pid, which is what KillAndReap addresses
    // with -pid.
    posix_spawnattr_setpgroup(&s.attributes, 0);
    flags = static_cast<short>(flags | POSIX_SPAWN_SETPGROUP);
  }
  posix_spawnattr_setflags(&s.attributes, flags);
  std::vector<char*> argv = ArgumentVector(request.argv);
  pid = -1;
  return posix_spawn(&pid, request.program.c_str(), &s.actions, &s.attributes, argv.data(),
                     environ);
}

// waitpid gives 0 while the child runs. Once a status has been returned the child is reaped, and
// asking again gives 126.
std::optional<int> ExitStatusIfEnded(pid_t pid) {
  int waitStatus = 0;
  pid_t done;
  do {
    done = waitpid(pid, &waitStatus, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return std::nullopt;
  return done == pid ? StatusOf(waitStatus) : 126;
}

int WaitForExit(pid_t pid) {
  int waitStatus = 0;
  pid_t done;
  do {
    done = waitpid(pid, &waitStatus, 0);
  } while (done < 0 && errno == EINTR);
  return done == pid ? StatusOf(waitStatus) : 126;
}

// The second kill covers a child without its own group, such as a forked worker. Reaping comes
// last, so the pid cannot pass to another process before both signals are sent.
void KillAndReap(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  WaitForExit(pid);
}

int ReplaceProcess(const std::string& program, const std::vector<std::string>& argv) {
  std::vector<char*> pointers = ArgumentVector(argv);
  // Buffered output would be lost with this process image.
  std::fflush(nullptr);
  sigset_t none, previous;
  sigemptyset(&none);
  // The signal mask survives exec, so it is cleared first. errno is saved before the mask is
  // restored, as that call may change it.
  sigprocmask(SIG_SETMASK, &none, &previous);
  execv(program.c_str(), pointers.data());
  const int execErrno = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return execErrno;
}

}  // namespace orbidex
