#include "print/archive_lock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/headless.h"

namespace orbidex {
namespace {

// While another run writes the archive the job screen says so, and after
// the limit says that it gave up; once the other run is done the lock is had.
TEST(PrintArchiveLock, AWaitIsToldOnTheJobScreenAndSoIsGivingUp) {
  test::HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.shell->options.archiveMethod = "ZIP";
  std::mutex mutex;
  std::condition_variable changed;
  bool locked = false;
  bool done = false;
  std::thread other([&] {
    FileLock lock;
    std::unique_lock<std::mutex> hold(mutex);
    locked = lock.Take((hs.dir.path() / "PLANNERS.ZIP").string()) == 0;
    changed.notify_all();
    changed.wait(hold, [&] { return done; });
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [&] { return locked; });
  }
  hs.screen().Locate(10, 1);
  FileLock lock;
  const bool had = LockPlannerArchive(*hs.shell, lock, {std::chrono::seconds(1), {}});
  {
    std::lock_guard<std::mutex> hold(mutex);
    done = true;
    changed.notify_all();
  }
  other.join();
  EXPECT_FALSE(had);
  EXPECT_EQ(hs.screen().Text(10, 1, 48), "waiting: another run is writing PLANNERS.ZIP ...");
  EXPECT_EQ(hs.screen().Text(11, 1, 72),
            "PLANNERS.ZIP stayed in use by another run for 1 second: try again later.");
  EXPECT_TRUE(LockPlannerArchive(*hs.shell, lock));
  EXPECT_TRUE(lock.held());
}

}  // namespace
}  // namespace orbidex
