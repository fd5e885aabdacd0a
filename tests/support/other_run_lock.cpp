/*
 * Takes the lock on a second thread and parks that thread until destruction, since the lock lives
 * in the thread's own function.
 */
#include "other_run_lock.h"

#include "platform/file_lock.h"

namespace orbidex::test {

OtherRunLock::OtherRunLock(const std::string& hostPath) {
  thread_ = std::thread([this, hostPath] {
    FileLock lock;
    std::unique_lock<std::mutex> hold(mutex_);
    held_ = lock.Take(hostPath) == 0 && lock.held();
    taken_ = true;
    changed_.notify_all();
    changed_.wait(hold, [this] { return done_; });
  });
  std::unique_lock<std::mutex> hold(mutex_);
  // Waits until the attempt is over, successful or not, so held() is settled when the constructor
  // returns.
  changed_.wait(hold, [this] { return taken_; });
}

OtherRunLock::~OtherRunLock() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    done_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

}  // namespace orbidex::test
