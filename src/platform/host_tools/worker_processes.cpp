/*
 * Spreads numbered jobs over forked copies of this process and hands their results back by number.
 * Each worker has a socket pair: a job number goes in, a length and the result's bytes come out,
 * and it gets its next job only after answering. Results are collected only while the caller waits
 * for one in Result, so no thread is needed. Jobs that no worker takes are done in the calling
 * process.
 */
#include "platform/host_tools/worker_processes.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/host_tools/spawn.h"

namespace orbidex {

namespace {

// A message: its length as eight bytes, then the bytes.
constexpr std::size_t kLengthBytes = sizeof(std::uint64_t);

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished peer an
// error return instead of a SIGPIPE.
bool SendAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The length goes in the machine's own byte order, as both ends are the same program. An empty
// result still sends its eight-byte header, so the job counts as answered.
bool SendMessage(int fd, const std::string& bytes) {
  const std::uint64_t length = bytes.size();
  char header[kLengthBytes];
  std::memcpy(header, &length, kLengthBytes);
  return SendAll(fd, header, kLengthBytes) && SendAll(fd, bytes.data(), bytes.size());
}

bool ReceiveAll(int fd, char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = recv(fd, p, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// A complete message at the front of what was received, taken off it.
bool TakeMessage(std::string& received, std::string& message) {
  // Ten bytes received with a length of 5 leave 2 after the header, so the message has to wait.
  // Subtracting the header, rather than adding it to length, avoids an overflow.
  if (received.size() < kLengthBytes) return false;
  std::uint64_t length = 0;
  std::memcpy(&length, received.data(), kLengthBytes);
  if (received.size() - kLengthBytes < length) return false;
  message = received.substr(kLengthBytes, length);
  received.erase(0, kLengthBytes + length);
  return true;
}

// The worker's side: jobs in, results out, until this process closes its
// end. The signal handlers this process installed (the terminal's) are not
// the worker's: it ends at any of those signals, and when its parent ends.
[[noreturn]] void ServeJobs(int socket, pid_t parent, const WorkerProcesses::Work& work,
                            const WorkerProcesses::Start& start) {
  // The death signal is set before the parent is checked: a parent that ended earlier sends no
  // signal, but then getppid has already changed.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(0);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGWINCH, SIGPIPE, SIGSEGV, SIGABRT,
                  SIGBUS, SIGFPE, SIGILL})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (start) start();
  for (;;) {
    std::uint64_t job = 0;
    char bytes[kLengthBytes];
    // End of file is the normal end. _exit skips the exit handlers and stream buffers inherited
    // from the parent.
    if (!ReceiveAll(socket, bytes, kLengthBytes)) _exit(0);
    std::memcpy(&job, bytes, kLengthBytes);
    if (!SendMessage(socket, work(static_cast<std::size_t>(job)))) _exit(1);
  }
}

}  // namespace

// Counts the processors this process may run on, which can be fewer than the machine has; the
// online count is the fallback. The result is at least 1.
int AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

WorkerProcesses::WorkerProcesses(std::size_t jobs, int workers, Work work, Start start)
    : jobs_(jobs),
      work_(std::move(work)),
      start_(std::move(start)),
      states_(jobs, JobState::kWaiting),
      results_(jobs) {
  // With one worker or one job nothing is forked and Result does the work itself. Eight workers
  // for three jobs become three, and a failed start leaves the pool smaller.
  if (workers <= 1 || jobs <= 1) return;
  const std::size_t wanted = std::min(static_cast<std::size_t>(workers), jobs);
  while (workers_.size() < wanted && StartWorker()) {
  }
  for (Worker& w : workers_) GiveNextJob(w);
}

WorkerProcesses::~WorkerProcesses() {
  for (Worker& w : workers_) {
    if (w.pid < 0) continue;
    // An idle worker ends at the closed socket; a busy one's job is not wanted.
    close(w.socket);
    if (w.busy)
      KillAndReap(w.pid);
    else
      WaitForExit(w.pid);
  }
}

bool WorkerProcesses::StartWorker() {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  const pid_t parent = getpid();
  // Buffered output would otherwise be written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pair[0]);
    close(pair[1]);
    return false;
  }
  if (pid == 0) {
    close(pair[0]);
    // The child inherits our ends of the earlier workers' sockets. Left open here, they would hide
    // our close from those workers, and the destructor could wait forever.
    for (const Worker& w : workers_) close(w.socket);
    ServeJobs(pair[1], parent, work_, start_);
  }
  close(pair[1]);
  Worker w;
  w.pid = pid;
  w.socket = pair[0];
  workers_.push_back(std::move(w));
  return true;
}

void WorkerProcesses::GiveNextJob(Worker& worker) {
  if (worker.pid < 0 || worker.busy || next_ >= jobs_) return;
  const std::uint64_t job = next_;
  char bytes[kLengthBytes];
  std::memcpy(bytes, &job, kLengthBytes);
  // The job is recorded before sending, so that Lose marks the right one if the send fails.
  worker.job = next_++;
  worker.busy = true;
  if (!SendAll(worker.socket, bytes, kLengthBytes)) Lose(worker);
}

// A lost job is not tried again; Result gives nullopt for it. Setting pid to -1 takes the worker
// out of all later rounds.
void WorkerProcesses::Lose(Worker& worker) {
  if (worker.busy) states_[worker.job] = JobState::kLost;
  worker.busy = false;
  close(worker.socket);
  KillAndReap(worker.pid);
  worker.pid = -1;
}

// Waits without a time limit until some busy worker has news, and returns false only when none is
// busy. The pointers in owners hold because workers_ does not grow here.
bool WorkerProcesses::Collect() {
  std::vector<pollfd> polled;
  std::vector<Worker*> owners;
  for (Worker& w : workers_)
    if (w.pid >= 0 && w.busy) {
      polled.push_back({w.socket, POLLIN, 0});
      owners.push_back(&w);
    }
  if (polled.empty()) return false;
  if (poll(polled.data(), polled.size(), -1) < 0) return true;  // EINTR: look again
  for (std::size_t i = 0; i < polled.size(); ++i) {
    if (polled[i].revents == 0) continue;
    Worker& w = *owners[i];
    char buffer[65536];
    const ssize_t r = recv(w.socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r <= 0) {
      Lose(w);
      continue;
    }
    w.received.append(buffer, static_cast<std::size_t>(r));
    std::string message;
    // One check is enough, since a worker has at most one answer outstanding. A result larger than
    // the buffer builds up in received over several calls.
    if (TakeMessage(w.received, message)) {
      results_[w.job] = std::move(message);
      states_[w.job] = JobState::kDone;
      w.busy = false;
      GiveNextJob(w);
    }
  }
  return true;
}

// Blocks until the job is done or lost. The result is moved out, so ask for each job once.
std::optional<std::string> WorkerProcesses::Result(std::size_t job) {
  if (job >= jobs_) return std::nullopt;
  while (states_[job] == JobState::kWaiting) {
    // Not given to a worker, or no worker left to give it to: done here.
    if (job >= next_ || !Collect()) {
      if (states_[job] != JobState::kWaiting) break;
      // Moving next_ past this job keeps GiveNextJob from handing it to a worker as well.
      if (job >= next_) next_ = job + 1;
      results_[job] = work_(job);
      states_[job] = JobState::kDone;
    }
  }
  if (states_[job] == JobState::kLost) return std::nullopt;
  return std::move(results_[job]);
}

}  // namespace orbidex
