#include "print/archive_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/headless.h"
#include "support/other_run_lock.h"

namespace orbidex {
namespace {

// While another run writes the archive the job screen says so, and after
// the limit says that it gave up; once the other run is done the lock is had.
TEST(PrintArchiveLock, AWaitIsToldOnTheJobScreenAndSoIsGivingUp) {
  test::HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.shell->options.archiveMethod = "ZIP";
  std::optional<test::OtherRunLock> other((hs.dir.path() / "PLANNERS.ZIP").string());
  ASSERT_TRUE(other->held());
  hs.screen().Locate(10, 1);
  FileLock lock;
  const bool had = LockPlannerArchive(*hs.shell, lock, {std::chrono::seconds(1), {}});
  other.reset();
  EXPECT_FALSE(had);
  EXPECT_EQ(hs.screen().Text(10, 1, 48), "waiting: another run is writing PLANNERS.ZIP ...");
  EXPECT_EQ(hs.screen().Text(11, 1, 72),
            "PLANNERS.ZIP stayed in use by another run for 1 second: try again later.");
  EXPECT_TRUE(LockPlannerArchive(*hs.shell, lock));
  EXPECT_TRUE(lock.held());
}

}  // namespace
}  // namespace orbidex
