/*
 * Tests the lock that keeps two runs from writing in the same directory at once. A test takes a
 * FileLock on its own thread, then TakeElsewhere tries the same path from a second thread that
 * plays the other run and reports the result and the number of wait notices. Take gives 0 when the
 * caller may go on and 70 when the limit passes with the lock still in use. The lock belongs to
 * the directory that really holds the file, so neighbouring files and links to them share it.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "headless.h"

namespace orbidex {
namespace {

using namespace std::chrono_literals;

// Another run, on a thread of its own: the result of its Take and how
// often it was told to wait.
struct OtherRun {
  // Starts at a value that is neither of the results expected here, 0 and 70.
  int taken = -1;
  int waits = 0;
};

// A separate thread is essential, since a second Take on the holder's thread succeeds at once.
// get() blocks until that thread is done, so capturing the arguments by reference is sound, and
// its local lock has gone by then.
OtherRun TakeElsewhere(const std::string& path, std::chrono::milliseconds limit) {
  return std::async(std::launch::async,
                    [&] {
                      OtherRun run;
                      FileLock lock;
                      run.taken = lock.Take(path, {limit, [&run] { ++run.waits; }});
                      return run;
                    })
      .get();
}

TEST(FileLock, AnotherRunWaitsOnceToldAndGivesUpAfterTheLimit) {
  test::TempDir dir;
  const std::string archive = (dir.path() / "PLANNERS.ZIP").string();
  FileLock lock;
  ASSERT_EQ(lock.Take(archive), 0);  // no archive yet: its directory is locked
  EXPECT_TRUE(lock.held());

  const OtherRun busy = TakeElsewhere(archive, 100ms);
  EXPECT_EQ(busy.taken, 70);
  EXPECT_EQ(busy.waits, 1);
  // Another file of the directory shares the lock.
  EXPECT_EQ(TakeElsewhere((dir.path() / "HOLIDAYS.DAT").string(), 50ms).taken, 70);

  lock.Release();
  const OtherRun free = TakeElsewhere(archive, 100ms);
  EXPECT_EQ(free.taken, 0);
  EXPECT_EQ(free.waits, 0);
}

TEST(FileLock, ANestedHoldOnOneThreadKeepsTheOuterOne) {
  test::TempDir dir;
  const std::string archive = (dir.path() / "PLANNERS.LZH").string();
  FileLock outer;
  ASSERT_EQ(outer.Take(archive), 0);
  {
    FileLock inner;
    // With a limit of 0 ms, a lock that mistook its own thread for another run would give 70 here.
    ASSERT_EQ(inner.Take(archive, {0ms, {}}), 0);  // no wait for itself
    EXPECT_TRUE(inner.held());
  }
  // The inner release did not drop the lock.
  EXPECT_EQ(TakeElsewhere(archive, 50ms).taken, 70);
  outer.Release();
  EXPECT_EQ(TakeElsewhere(archive, 50ms).taken, 0);
}

TEST(FileLock, ALinkSharesTheLockOfTheFileItLeadsTo) {
  test::TempDir home;
  test::TempDir elsewhere;
  home.Write("PLANNERS.ZOO", "");
  std::filesystem::create_symlink(home.path() / "PLANNERS.ZOO", elsewhere.path() / "PLANNERS.ZOO");
  // The expected path is made canonical as well, because the temporary directory may itself be
  // reached through a link.
  EXPECT_EQ(LockedDirectory((elsewhere.path() / "PLANNERS.ZOO").string()),
            std::filesystem::canonical(home.path()).string());
  FileLock lock;
  ASSERT_EQ(lock.Take((home.path() / "PLANNERS.ZOO").string()), 0);
  EXPECT_EQ(TakeElsewhere((elsewhere.path() / "PLANNERS.ZOO").string(), 50ms).taken, 70);
}

// A result of 0 does not prove that a lock exists: with the directory missing, Take succeeds but
// held() stays false.
TEST(FileLock, NoDirectoryNothingToLock) {
  test::TempDir dir;
  FileLock lock;
  EXPECT_EQ(lock.Take((dir.path() / "NOSUCH" / "PLANNERS.ZIP").string()), 0);
  EXPECT_FALSE(lock.held());
}

TEST(FileLock, TheSentencesNameTheFileAndTheWait) {
  EXPECT_EQ(LockWaitingText("PLANNERS.ZIP"), "waiting: another run is writing PLANNERS.ZIP ...");
  EXPECT_EQ(LockBusyText("PLANNERS.ZIP", 150s),
            "PLANNERS.ZIP stayed in use by another run for 150 seconds: try again later");
}

}  // namespace
}  // namespace orbidex
