#include "platform/linux/linux_processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/errors.h"

extern char** environ;

namespace orbidex {

namespace {

// argv for a program and its tail: the tail as the one argument, none when
// it is empty.
std::vector<char*> Arguments(const std::string& program, const std::string& tail) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  if (!tail.empty()) argv.push_back(const_cast<char*>(tail.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The signals a program expects at their defaults; our terminal handlers
// would reset on exec anyway, this also covers anything we ignore.
sigset_t DefaultSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU,
                  SIGALRM, SIGUSR1, SIGUSR2, SIGWINCH})
    sigaddset(&set, sig);
  return set;
}

}  // namespace

LinuxProcesses::LinuxProcesses(std::function<void()> beforeExec,
                               std::function<void()> afterFailedExec)
    : beforeExec_(std::move(beforeExec)), afterFailedExec_(std::move(afterFailedExec)) {}

void LinuxProcesses::RunAndWait(const std::string& hostProgram, const std::string& tail) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return;
  sigset_t none;
  sigemptyset(&none);
  const sigset_t defaults = DefaultSignals();
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
  std::vector<char*> argv = Arguments(hostProgram, tail);
  pid_t pid = -1;
  const int spawnError =
      posix_spawn(&pid, hostProgram.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // A program that would not start is not reported: the shell carries on.
  if (spawnError != 0 || pid <= 0) return;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int LinuxProcesses::HandOver(const std::string& hostProgram, const std::string& tail) {
  std::vector<char*> argv = Arguments(hostProgram, tail);
  if (beforeExec_) beforeExec_();
  // Buffered output would be lost with this process image.
  std::fflush(nullptr);
  // The program starts with nothing blocked, whatever we had blocked here.
  sigset_t none, previous;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, &previous);
  execv(hostProgram.c_str(), argv.data());
  const int execErrno = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (afterFailedExec_) afterFailedExec_();
  return ErrorFromErrno(execErrno, err::kPathFileAccess);
}

}  // namespace orbidex
