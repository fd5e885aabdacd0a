// The built shell with data files that are no files: a FIFO nobody writes
// to, a link to an endless device. It must start and answer all the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell_screens.h"
#include "terminal_harness.h"

namespace orbidex::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kHelpTitle = Blanks(5) + "Help and license information" + Blanks(5);

TEST(HostileFilesE2e, OptionsFileAsAFifoStillReachesTheMainMenu) {
  TempPackageDir package;
  ASSERT_EQ(mkfifo((package / "ORBIDEX.OPT").c_str(), 0600), 0);
  std::unique_ptr<TerminalSession> session;
  ASSERT_TRUE(StartAtMainMenu(session, package));

  // A help document that is a FIFO too is reported, not waited for.
  fs::remove(package / "WHAT.DOC");
  ASSERT_EQ(mkfifo((package / "WHAT.DOC").c_str(), 0600), 0);
  ASSERT_TRUE(OpenSubmenu(*session, '6', kHelpTitle));
  session->Press(Key::Enter);
  ASSERT_TRUE(session->WaitFor(RowContains(9, "I tried to display WHAT.DOC but it didn't work!"),
                               "the trouble box"));
  EXPECT_TRUE(fs::is_fifo(package / "ORBIDEX.OPT"));
}

TEST(HostileFilesE2e, OptionsFileAsALinkToAnEndlessDeviceStillReachesTheMainMenu) {
  TempPackageDir package;
  ASSERT_EQ(symlink("/dev/zero", (package / "ORBIDEX.OPT").c_str()), 0);
  std::unique_ptr<TerminalSession> session;
  ASSERT_TRUE(StartAtMainMenu(session, package));
  EXPECT_TRUE(fs::is_symlink(package / "ORBIDEX.OPT"));
}

}  // namespace
}  // namespace orbidex::e2e
