// Another run holding a file's lock (platform/file_lock.h): a thread of its
// own takes it at construction and keeps it until the object goes.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace orbidex::test {

class OtherRunLock {
 public:
  explicit OtherRunLock(const std::string& hostPath);
  ~OtherRunLock();
  OtherRunLock(const OtherRunLock&) = delete;
  OtherRunLock& operator=(const OtherRunLock&) = delete;
  bool held() const { return held_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool taken_ = false;
  bool held_ = false;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace orbidex::test
