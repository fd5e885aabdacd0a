/*
 * Checks where the shell program is looked for, and in what order, with fake programs written into
 * a temporary directory. The steps build on each other: the copy beside our program is added after
 * the search path has been checked, as it would win from then on.
 */
#include "siblings/zereruze/shell_return.h"

#include <gtest/gtest.h>

#include "support/fake_programs.h"
#include "support/headless.h"

namespace orbidex::zereruze {
namespace {

TEST(FindShellProgram, BesideOurProgramThenTheCurrentDirectoryThenTheSearchPath) {
  orbidex::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "pkg");
  std::filesystem::create_directories(dir.path() / "bin");
  const std::string own = (dir.path() / "pkg" / "zereruze").string();
  const std::string onPath =
      orbidex::test::WriteFakeProgram(dir.path() / "bin", "orbidex", "exit 0");
  const std::string path = "/nonexistent:" + (dir.path() / "bin").string();

  // Nothing lies beside our program or in the current directory yet, so the search goes past the
  // nonexistent entry to bin.
  EXPECT_EQ(FindShellProgram(own, path, dir.str()), onPath);
  const std::string beside =
      orbidex::test::WriteFakeProgram(dir.path() / "pkg", "orbidex", "exit 0");
  EXPECT_EQ(FindShellProgram(own, path, dir.str()), beside);
  // No place holds the program, so the result is empty.
  EXPECT_FALSE(FindShellProgram((dir.path() / "zereruze").string(), "/nonexistent", dir.str()));
  // Siblings kept in a program directory find the shell in the package
  // directory they run in, before the search path.
  const std::string progs = (dir.path() / "progs" / "zereruze").string();
  std::filesystem::create_directories(dir.path() / "progs");
  EXPECT_EQ(FindShellProgram(progs, path, (dir.path() / "pkg").string()), beside);
}

}  // namespace
}  // namespace orbidex::zereruze
