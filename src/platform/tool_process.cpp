/*
 * Runs a host tool as a child process, gathers its output, and looks up executables along a search
 * path. RunTool spawns the child on pipes, then repeats short rounds of polling, reading, checking
 * for the child's end and checking the deadline, until the child is reaped or killed. Each pipe
 * belongs to a Reader, whose bytes go either through a LineSplitter to the show callback or into
 * the captured output.
 */
#include "platform/tool_process.h"
#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"

extern char** environ;

namespace orbidex {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe's read end in the parent with what has been read from it.
struct Reader {
  int fd = -1;
  bool toLines = false;  // else captured
  LineSplitter lines;
};

constexpr std::size_t kMaxLine = 4096;

// Captured output beyond this is dropped: listings are far smaller.
constexpr std::size_t kMaxCaptured = std::size_t{16} << 20;

// Reads what is there, a bounded amount per call so that an endless writer
// cannot keep the time limit from being looked at; false at end of file or
// on an error.
bool ReadSome(Reader& r, std::string& captured, const OutputLines& show) {
  // Needs a non-blocking descriptor, since it reads on until nothing is there. One call takes at
  // most 64 times 8192 bytes, 512 KiB.
  char buffer[8192];
  for (int round = 0; round < 64; ++round) {
    const ssize_t n = read(r.fd, buffer, sizeof buffer);
    if (n > 0) {
      const std::string_view bytes(buffer, static_cast<std::size_t>(n));
      // Past the limit the bytes are still read and thrown away, so a full pipe never stalls the
      // child. The size is tested before the append, so the result can pass the limit by less than
      // one buffer.
      if (r.toLines)
        r.lines.Feed(bytes, show);
      else if (captured.size() < kMaxCaptured)
        captured.append(bytes);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // An empty pipe keeps the reader open; a read of 0 bytes is end of file and returns false.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

void CloseReader(Reader& r, const OutputLines& show) {
  if (r.fd < 0) return;
  close(r.fd);
  // Marks the reader closed, so that RunTool leaves it out of the poll and a second call does
  // nothing.
  r.fd = -1;
  if (r.toLines) r.lines.Finish(show);
}

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // The shell's convention: a child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return kStatusCannotRun;
}

// Ties the spawn objects to a scope, so they are destroyed however the scope is left. Not
// copyable, because two copies would destroy the same objects.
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

void LineSplitter::Feed(std::string_view bytes, const OutputLines& out) {
  for (char c : bytes) {
    // Reads from a pipe can end between CR and LF, so the flag has to outlast the call.
    if (carriageReturn_) {
      carriageReturn_ = false;
      if (c != '\n') pending_.clear();
    }
    if (c == '\r') {
      carriageReturn_ = true;
    } else if (c == '\n') {
      out(pending_);
      pending_.clear();
    } else {
      pending_.push_back(c);
      // Output without line ends is shown in pieces rather than hoarded.
      if (pending_.size() >= kMaxLine) {
        out(pending_);
        pending_.clear();
      }
    }
  }
}

void LineSplitter::Finish(const OutputLines& out) {
  if (!pending_.empty()) out(pending_);
  pending_.clear();
  carriageReturn_ = false;
}

ToolResult RunTool(const ToolRun& run, const OutputLines& show) {
  ToolResult result;
  Reader readers[2];  // standard error (and output shown), captured output
  int errPipe[2];
  int outPipe[2] = {-1, -1};
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    result.status = kStatusCannotRun;
    return result;
  }
  const bool captured = run.outputFd < 0 && run.capture;
  if (captured && pipe2(outPipe, O_CLOEXEC) != 0) {
    close(errPipe[0]);
    close(errPipe[1]);
    result.status = kStatusCannotRun;
    return result;
  }
  // A descriptor given by the caller comes first, then capture. Otherwise output shares the error
  // pipe, which keeps both streams in the order they were written.
  const int childOut = run.outputFd >= 0 ? run.outputFd : captured ? outPipe[1] : errPipe[1];

  pid_t pid = -1;
  int spawnError;
  {
    SpawnSetup s;
    // The tool finds end of file on its input instead of taking keys from the terminal. The pipe
    // ends are close-on-exec, but the copies dup2 makes on 1 and 2 stay open in the tool.
    posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&s.actions, childOut, 1);
    posix_spawn_file_actions_adddup2(&s.actions, errPipe[1], 2);
    // The change of directory happens before the program is executed, so a relative run.program is
    // looked up from the new directory.
    if (!run.directory.empty())
      posix_spawn_file_actions_addchdir_np(&s.actions, run.directory.c_str());
    // Its own process group, so that a kill at the time limit also ends
    // what it started; signals as a freshly started program has them.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU,
                    SIGALRM, SIGUSR1, SIGUSR2})
      sigaddset(&defaults, sig);
    posix_spawnattr_setpgroup(&s.attributes, 0);
    posix_spawnattr_setsigmask(&s.attributes, &none);
    posix_spawnattr_setsigdefault(&s.attributes, &defaults);
    posix_spawnattr_setflags(
        &s.attributes,
        static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    // The pointers lead into run's own strings, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.program.c_str()));
    for (const auto& a : run.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    spawnError =
        posix_spawn(&pid, run.program.c_str(), &s.actions, &s.attributes, argv.data(), environ);
  }
  // The parent must drop its write ends, or the readers would never see end of file.
  close(errPipe[1]);
  if (outPipe[1] >= 0) close(outPipe[1]);
  readers[0].fd = errPipe[0];
  readers[0].toLines = true;
  readers[1].fd = outPipe[0];
  if (spawnError != 0) {
    for (auto& r : readers) CloseReader(r, show);
    result.status = spawnError == ENOENT ? kStatusNotFound : kStatusCannotRun;
    return result;
  }
  result.started = true;
  for (auto& r : readers)
    if (r.fd >= 0) fcntl(r.fd, F_SETFL, fcntl(r.fd, F_GETFL) | O_NONBLOCK);

  const auto deadline = Clock::now() + run.timeLimit;
  for (;;) {
    pollfd fds[2];
    nfds_t count = 0;
    for (auto& r : readers)
      if (r.fd >= 0) fds[count++] = {r.fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Short rounds while nothing is left to read: the child may have closed
    // its output and still run.
    const int wait =
        static_cast<int>(std::max<long long>(0, std::min<long long>(left, count ? 100 : 10)));
    poll(count ? fds : nullptr, count, wait);  // a failed poll only shortens the round
    for (auto& r : readers)
      if (r.fd >= 0 && !ReadSome(r, result.output, show)) CloseReader(r, show);

    int waitStatus = 0;
    pid_t done;
    do {
      done = waitpid(pid, &waitStatus, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // The loop ends with the child, not with its pipes, so a descendant that keeps one open cannot
    // prolong it. If waitpid fails, the exit status is unknown and kStatusCannotRun is reported,
    // although started is true.
    if (done == pid || done < 0) {
      result.status = done == pid ? StatusOf(waitStatus) : kStatusCannotRun;
      break;
    }
    // Tested after waitpid, so a child that has already ended keeps its own status even when the
    // limit has passed.
    if (Clock::now() >= deadline) {
      // The negative pid reaches the whole group. The child is not reaped yet, so its pid cannot
      // have gone to another process.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
      }
      result.status = kStatusKilled;
      break;
    }
  }
  // What the child wrote before it ended is still in the pipes.
  for (auto& r : readers) {
    // Does not wait for end of file, as a descendant may still hold the write end.
    if (r.fd >= 0) ReadSome(r, result.output, show);
    CloseReader(r, show);
  }
  return result;
}

std::string ConsoleLine(std::string_view hostLine) {
  const std::string cp437 = Utf8ToCp437(hostLine);
  std::string line;
  for (char c : cp437) {
    if (c == '\t')
      line.append(8 - line.size() % 8, ' ');
    else
      line.push_back(c);
  }
  return line;
}

namespace {

// The regular-file test matters because directories usually carry execute permission too.
bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindExecutable(std::string_view searchPath, std::string_view name,
                                          bool ignoreCase, const std::string& currentDirectory,
                                          std::string_view skip) {
  // Only bare names are searched for; one with a slash is already a path and finds nothing here.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':', from);
    std::string dir(searchPath.substr(
        from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
    // An empty entry, as in the middle of "/bin::/usr/bin", stands for the current directory, and
    // so does an empty search path.
    if (dir.empty()) dir = currentDirectory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (name != skip && IsExecutableFile(dir + std::string(name))) return dir + std::string(name);
    // Each directory is finished before the next one, so a looser match in an early directory
    // beats an exact one further on. Among several such matches, the directory's own order
    // decides.
    if (ignoreCase) {
      if (DIR* d = opendir(dir.c_str())) {
        std::optional<std::string> found;
        while (const dirent* e = readdir(d)) {
          const std::string_view entry = e->d_name;
          if (entry == skip || entry == name || !SameDosName(entry, name)) continue;
          if (IsExecutableFile(dir + e->d_name)) {
            found = dir + e->d_name;
            break;
          }
        }
        closedir(d);
        if (found) return found;
      }
    }
    if (colon == std::string_view::npos) return std::nullopt;
    from = colon + 1;
  }
}

}  // namespace orbidex
