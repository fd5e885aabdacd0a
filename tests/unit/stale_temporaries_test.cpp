#include "platform/temporary_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless.h"

namespace orbidex {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> HostNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The temporaries each writer of the package makes, made in dir by the
// writers' own name makers; the names made, without the directory.
std::vector<std::string> MakeTemporaries(const std::string& dir) {
  std::vector<std::string> names;
  const std::string beside = BesideName(dir, "HOLIDAYS.DAT", 1);
  close(open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
  names.push_back(fs::path(beside).filename());
  std::string replacement = BesideTemplate(dir + "/", "PLANNERS.LZH");
  close(mkstemp(replacement.data()));
  names.push_back(fs::path(replacement).filename());
  std::string staging = StagingTemplate(dir);
  if (mkdtemp(staging.data()) != nullptr) {
    close(open((staging + "/SMITH.B07").c_str(), O_WRONLY | O_CREAT, 0600));
    names.push_back(fs::path(staging).filename());
  }
  return names;
}

struct KilledRun {
  std::string pid;
  std::vector<std::string> temporaries;
};

// A run that made its temporaries and was killed before it could clear them.
KilledRun TemporariesOfAKilledRun(const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    MakeTemporaries(dir);
    ssize_t ignored = write(fds[1], "x", 1);
    (void)ignored;
    raise(SIGKILL);
    _exit(0);
  }
  close(fds[1]);
  char byte;
  ssize_t ignored = read(fds[0], &byte, 1);
  (void)ignored;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {std::to_string(child), HostNames(dir)};
}

TEST(StaleTemporaries, StartRemovesOnlyWhatDeadRunsOfOursLeft) {
  test::HeadlessShell h;
  const std::string dir = h.dir.str();
  const KilledRun dead = TemporariesOfAKilledRun(dir);
  ASSERT_EQ(dead.temporaries.size(), 3u) << "the killed run made its three temporaries";

  // A run still going (this one) keeps its work, as does everything not ours
  // by name or kind: the user's dot files, older nameless temporaries, a link
  // or a directory under one of our names.
  const std::vector<std::string> live = MakeTemporaries(dir);
  ASSERT_EQ(live.size(), 3u);
  h.dir.Write("HOLIDAYS.DAT", "x");
  h.dir.Write(".orbidex-installed", "x");
  h.dir.Write(".PLANNERS.LZH.Ab12Cd", "x");
  h.dir.Write(".NOTES.TXT.tmp", "x");
  h.dir.Write(".orbidex-" + dead.pid + "-Ab12Cd", "a file, not a directory");
  fs::create_symlink(dir + "/HOLIDAYS.DAT", dir + "/.SMITH.NAT." + dead.pid + ".2.tmp");
  fs::create_directory(dir + "/.OPTIONS.DAT." + dead.pid + ".3.tmp");
  std::vector<std::string> kept = HostNames(dir);
  for (const std::string& name : dead.temporaries)
    kept.erase(std::find(kept.begin(), kept.end(), name));

  h.StartLikeTheShell();

  EXPECT_EQ(HostNames(dir), kept);
  EXPECT_EQ(h.dir.Read("HOLIDAYS.DAT"), "x");
}

TEST(StaleTemporaries, EachWritersNameCarriesItsPid) {
  const long pid = getpid();
  struct Case {
    std::string name;
    bool directory;
    long owner;
  };
  const Case cases[] = {
      {fs::path(BesideName("/d", "HOLIDAYS.DAT", 7)).filename(), false, pid},
      {fs::path(BesideTemplate("/d/", "PLANNERS.LZH")).filename(), false, pid},
      {fs::path(StagingTemplate("/d")).filename(), true, pid},
      {".HOLIDAYS.DAT.41.1.tmp", false, 41},
      {".PLANNERS.ZIP.41.a1B2c3", false, 41},
      {".orbidex-41-a1B2c3", true, 41},
      // Not ours: no pid, no name, a wrong kind or a wrong random part.
      {".PLANNERS.LZH.a1B2c3", false, 0},
      {".41.1.tmp", false, 0},
      {".orbidex-41-a1B2c3", false, 0},
      {".HOLIDAYS.DAT.41.1.tmp", true, 0},
      {".PLANNERS.LZH.41.a1B2", false, 0},
      {".PLANNERS.LZH.x41.a1B2c3", false, 0},
      {".orbidex-installed", false, 0},
      {"HOLIDAYS.DAT", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TemporaryOwner(c.name, c.directory), c.owner);
  }
}

}  // namespace
}  // namespace orbidex
