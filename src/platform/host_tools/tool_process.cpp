#include "platform/host_tools/tool_process.h"
#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host_tools/spawn.h"

namespace orbidex {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe's read end in the parent with what has been read from it.
struct Reader {
  int fd = -1;
  bool toLines = false;  // else captured
  LineSplitter lines;
};

// Captured output beyond this is dropped: listings are far smaller.
constexpr std::size_t kMaxCaptured = std::size_t{16} << 20;

// Reads what is there, a bounded amount per call so that an endless writer
// cannot keep the time limit from being looked at; false at end of file or
// on an error.
bool ReadSome(Reader& r, std::string& captured, const OutputLines& show) {
  char buffer[8192];
  for (int round = 0; round < 64; ++round) {
    const ssize_t n = read(r.fd, buffer, sizeof buffer);
    if (n > 0) {
      const std::string_view bytes(buffer, static_cast<std::size_t>(n));
      if (r.toLines)
        r.lines.Feed(bytes, show);
      else if (captured.size() < kMaxCaptured)
        captured.append(bytes);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

void CloseReader(Reader& r, const OutputLines& show) {
  if (r.fd < 0) return;
  close(r.fd);
  r.fd = -1;
  if (r.toLines) r.lines.Finish(show);
}

// A started tool with the read ends of its pipes.
struct RunningTool {
  pid_t pid = -1;
  Reader readers[2];  // standard error (and output shown), captured output
};

// Starts the program with its pipes; false when it could not start, with
// the status to report.
bool StartTool(const ToolRun& run, RunningTool& tool, int& status) {
  int errPipe[2];
  int outPipe[2] = {-1, -1};
  status = kStatusCannotRun;
  if (pipe2(errPipe, O_CLOEXEC) != 0) return false;
  const bool captured = run.outputFd < 0 && run.capture;
  if (captured && pipe2(outPipe, O_CLOEXEC) != 0) {
    close(errPipe[0]);
    close(errPipe[1]);
    return false;
  }
  SpawnRequest request;
  request.program = run.program;
  request.argv.push_back(run.program);
  request.argv.insert(request.argv.end(), run.arguments.begin(), run.arguments.end());
  request.inputFromNull = true;
  request.outputFd = run.outputFd >= 0 ? run.outputFd : captured ? outPipe[1] : errPipe[1];
  request.errorFd = errPipe[1];
  request.directory = run.directory;
  request.ownProcessGroup = true;
  const int spawnError = SpawnProcess(request, tool.pid);
  close(errPipe[1]);
  if (outPipe[1] >= 0) close(outPipe[1]);
  tool.readers[0].fd = errPipe[0];
  tool.readers[0].toLines = true;
  tool.readers[1].fd = outPipe[0];
  if (spawnError != 0) {
    status = spawnError == ENOENT ? kStatusNotFound : kStatusCannotRun;
    return false;
  }
  for (auto& r : tool.readers)
    if (r.fd >= 0) fcntl(r.fd, F_SETFL, fcntl(r.fd, F_GETFL) | O_NONBLOCK);
  return true;
}

// Rounds while a watch is kept: what a tool writes between two looks is
// what it can write past a bound.
constexpr long long kWatchRoundMs = 5;

// Reads the tool's output until it ends or the time limit passes, when it
// is killed with its process group. Returns its status.
int AwaitTool(const ToolRun& run, RunningTool& tool, std::string& captured, const OutputLines& show,
              bool& stopped) {
  const auto deadline = Clock::now() + run.timeLimit;
  for (;;) {
    pollfd fds[2];
    nfds_t count = 0;
    for (auto& r : tool.readers)
      if (r.fd >= 0) fds[count++] = {r.fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Short rounds while nothing is left to read: the child may have closed
    // its output and still run.
    const long long round = run.keepGoing ? kWatchRoundMs : count ? 100 : 10;
    const int wait = static_cast<int>(std::max<long long>(0, std::min<long long>(left, round)));
    poll(count ? fds : nullptr, count, wait);  // a failed poll only shortens the round
    for (auto& r : tool.readers)
      if (r.fd >= 0 && !ReadSome(r, captured, show)) CloseReader(r, show);
    if (const auto status = ExitStatusIfEnded(tool.pid)) return *status;
    if (run.keepGoing && !run.keepGoing()) {
      KillAndReap(tool.pid);
      stopped = true;
      return kStatusKilled;
    }
    if (Clock::now() >= deadline) {
      KillAndReap(tool.pid);
      return kStatusKilled;
    }
  }
}

}  // namespace

ToolResult RunTool(const ToolRun& run, const OutputLines& show) {
  ToolResult result;
  RunningTool tool;
  result.started = StartTool(run, tool, result.status);
  if (result.started) result.status = AwaitTool(run, tool, result.output, show, result.stopped);
  // What the child wrote before it ended is still in the pipes.
  for (auto& r : tool.readers) {
    if (r.fd >= 0 && result.started) ReadSome(r, result.output, show);
    CloseReader(r, show);
  }
  return result;
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindExecutable(std::string_view searchPath, std::string_view name,
                                          bool ignoreCase, const std::string& currentDirectory,
                                          std::string_view skip) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':', from);
    std::string dir(searchPath.substr(
        from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
    if (dir.empty()) dir = currentDirectory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (name != skip && IsExecutableFile(dir + std::string(name))) return dir + std::string(name);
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
