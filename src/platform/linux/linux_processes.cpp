#include "platform/linux/linux_processes.h"

#include <vector>

#include "platform/errors.h"
#include "platform/host_tools/spawn.h"

namespace orbidex {

namespace {

// A program and its tail: the tail as the one argument, none when it is
// empty.
std::vector<std::string> Arguments(const std::string& program, const std::string& tail) {
  std::vector<std::string> argv{program};
  if (!tail.empty()) argv.push_back(tail);
  return argv;
}

}  // namespace

LinuxProcesses::LinuxProcesses(std::function<void()> beforeExec,
                               std::function<void()> afterFailedExec)
    : beforeExec_(std::move(beforeExec)), afterFailedExec_(std::move(afterFailedExec)) {}

void LinuxProcesses::RunAndWait(const std::string& hostProgram, const std::string& tail) {
  SpawnRequest request;
  request.program = hostProgram;
  request.argv = Arguments(hostProgram, tail);
  pid_t pid = -1;
  // A program that would not start is not reported: the shell carries on.
  if (SpawnProcess(request, pid) != 0 || pid <= 0) return;
  WaitForExit(pid);
}

int LinuxProcesses::HandOver(const std::string& hostProgram, const std::string& tail) {
  if (beforeExec_) beforeExec_();
  const int execErrno = ReplaceProcess(hostProgram, Arguments(hostProgram, tail));
  if (afterFailedExec_) afterFailedExec_();
  return ErrorFromErrno(execErrno, err::kPathFileAccess);
}

}  // namespace orbidex
