// One writer at a time for a file that several runs of the package rewrite
// (the planner archive): an advisory lock (flock) on the directory that
// holds it. Not on the file itself, because every writer replaces it by a
// rename, so a lock on the old file would not hold the next writer back;
// and not on a lock file, which would stay in the package directory for
// ever. Every file of one directory shares its lock.
//
// Nested locking of one directory on one thread is allowed and holds
// nothing more: the planner builder keeps the archive locked while the
// archiver it runs locks it again. Two threads, like two processes,
// exclude each other.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace orbidex {

// How long a writer waits for another before it gives up; an archiver run
// is stopped after 60 seconds, and a builder runs two of them under the lock.
inline constexpr std::chrono::milliseconds kLockWaitLimit{150000};

struct LockWait {
  std::chrono::milliseconds limit = kLockWaitLimit;
  // Said once when another run holds the lock, before waiting for it.
  std::function<void()> waiting;
};

// The directory whose lock guards the file at hostPath: the one holding the
// file a symbolic link leads to, so that every name of one file shares one
// lock.
std::string LockedDirectory(const std::string& hostPath);

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the file at hostPath (which need not exist yet), waiting at most
  // wait.limit. 0 when it is held, also when this thread holds it already;
  // 0 without a lock when the directory cannot be opened (a missing one,
  // where no run can write the file either); 70 when another run kept it
  // for the whole wait.
  int Take(const std::string& hostPath, const LockWait& wait = {});
  void Release();
  bool held() const { return !path_.empty(); }

 private:
  std::string path_;  // the locked directory while held
  int fd_ = -1;       // -1 for a nested hold
};

// The sentences the programs show about a busy file, by its DOS name.
std::string LockWaitingText(std::string_view dosName);
std::string LockBusyText(std::string_view dosName, std::chrono::milliseconds limit);

}  // namespace orbidex
