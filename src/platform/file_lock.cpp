/*
 * Keeps cooperating runs from writing in one directory at once, with an exclusive advisory flock
 * on the directory itself. Take either raises this thread's hold count for that directory or polls
 * for the flock until a deadline; Release undoes either. The counts are per thread, so a hold must
 * be released on the thread that took it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/errors.h"

namespace orbidex {

namespace {

namespace fs = std::filesystem;

// How often a waiting writer tries again.
constexpr std::chrono::milliseconds kRetryEvery{20};

// The directories this thread holds, with how many holds each has.
std::map<std::string, int>& HeldHere() {
  thread_local std::map<std::string, int> held;
  return held;
}

}  // namespace

std::string LockedDirectory(const std::string& hostPath) {
  std::error_code ec;
  // Links are resolved and the file need not exist yet, so different spellings of a directory give
  // one key.
  fs::path file = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
  if (ec) file = fs::absolute(hostPath, ec).lexically_normal();
  return file.parent_path().string();
}

FileLock::~FileLock() { Release(); }

int FileLock::Take(const std::string& hostPath, const LockWait& wait) {
  Release();
  const std::string path = LockedDirectory(hostPath);
  auto& held = HeldHere();
  // flock on a second descriptor would conflict with this thread's own lock, so a nested Take only
  // counts.
  if (const auto it = held.find(path); it != held.end()) {
    ++it->second;
    path_ = path;
    return 0;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The caller goes on without a lock; path_ stays empty, so Release does nothing.
  if (fd < 0) return 0;
  const auto deadline = std::chrono::steady_clock::now() + wait.limit;
  bool told = false;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      close(fd);
      return 0;
    }
    // Tested after a failed try, so a zero limit still tries once; 50 ms gives tries near 0, 20,
    // 40 and 60.
    if (std::chrono::steady_clock::now() >= deadline) {
      close(fd);
      return err::kPermissionDenied;
    }
    if (!told && wait.waiting) wait.waiting();
    told = true;
    std::this_thread::sleep_for(kRetryEvery);
  }
  held[path] = 1;
  path_ = path;
  fd_ = fd;
  return 0;
}

void FileLock::Release() {
  if (path_.empty()) return;
  auto& held = HeldHere();
  if (const auto it = held.find(path_); it != held.end() && --it->second == 0) held.erase(it);
  if (fd_ >= 0) close(fd_);  // closing drops the flock
  fd_ = -1;
  path_.clear();
}

std::string LockWaitingText(std::string_view dosName) {
  return "waiting: another run is writing " + std::string(dosName) + " ...";
}

std::string LockBusyText(std::string_view dosName, std::chrono::milliseconds limit) {
  // Fractions are dropped: 1500 ms reads "1 second".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return std::string(dosName) + " stayed in use by another run for " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds") + ": try again later";
}

}  // namespace orbidex
