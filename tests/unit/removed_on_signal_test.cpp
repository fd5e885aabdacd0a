// The files a signal's handler deletes: only those listed at that moment,
// found by the path they had when listed.
#include "platform/removed_on_signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/headless.h"

namespace orbidex {
namespace {

using test::TempDir;

TEST(RemovedOnSignal, OnlyFilesStillListedAreDeleted) {
  TempDir dir;
  dir.Write("SMITH.B07", "extracted");
  dir.Write("JONES.W03", "extracted, then deleted by its job");
  dir.Write("ANNA.P00", "the user's own");
  std::optional<RemovedOnSignal> released;
  released.emplace((dir.path() / "JONES.W03").string());
  RemovedOnSignal listed((dir.path() / "SMITH.B07").string());
  ASSERT_TRUE(listed.Listed());
  ASSERT_TRUE(released->Listed());
  released.reset();

  RemoveListedFiles();
  EXPECT_FALSE(dir.Exists("SMITH.B07"));
  EXPECT_TRUE(dir.Exists("JONES.W03"));
  EXPECT_TRUE(dir.Exists("ANNA.P00"));

  // A name made again after the signal's clean-up is not deleted twice.
  dir.Write("SMITH.B07", "a new planner");
  RemoveListedFiles();
  EXPECT_TRUE(dir.Exists("SMITH.B07"));
}

TEST(RemovedOnSignal, APathTooLongForItsSlotIsNotListed) {
  const RemovedOnSignal tooLong("/" + std::string(5000, 'x'));
  EXPECT_FALSE(tooLong.Listed());
  RemoveListedFiles();
}

}  // namespace
}  // namespace orbidex
