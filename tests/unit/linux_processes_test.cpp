// The Linux process backend with real child programs: what argument they
// receive, that nothing is left unreaped, and the exec's failure path.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/linux/linux_processes.h"
#include "support/fake_programs.h"
#include "support/headless.h"

namespace orbidex {
namespace {

// Writes its argument count and its first argument, bytes unchanged.
constexpr const char* kRecorder =
    "printf '%s' \"$#\" > \"$(dirname \"$0\")/count\"\n"
    "printf '%s' \"$1\" > \"$(dirname \"$0\")/argument\"\n";

// With WNOHANG, waitpid gives 0 for a child still running and a pid for one that had ended
// unreaped, so only ECHILD proves that no child is left.
bool NoChildLeft() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// The two callbacks append to events, which makes both their calls and their order visible. events
// is declared ahead of processes so that it exists before, and outlives, the object whose
// callbacks write to it.
class LinuxProcessesTest : public testing::Test {
 protected:
  LinuxProcessesTest()
      : processes([this] { events += "prepare "; }, [this] { events += "recover "; }) {}

  test::TempDir dir;
  std::string events;
  LinuxProcesses processes;
};

TEST_F(LinuxProcessesTest, TheTailIsTheOneArgumentByteForByte) {
  const std::string program = test::WriteFakeProgram(dir.path(), "dovoziri", kRecorder);
  // The tails hold blanks, quotes and shell operators, which splitting or a shell in between would
  // change. "\xF7" is kept apart from "1.4" because a hex escape would swallow the digit that
  // follows it.
  const std::vector<std::string> tails = {"\xF7", "\xF7SMITH   ", "\xF7 ",
                                          "\xF7Jones; rm -rf x | y > z $(id) `id` \"'",
                                          "\xF7"
                                          "1.4"};
  for (const std::string& tail : tails) {
    SCOPED_TRACE(tail);
    processes.RunAndWait(program, tail);
    EXPECT_EQ(dir.Read("count"), "1");
    EXPECT_EQ(dir.Read("argument"), tail);
    EXPECT_TRUE(NoChildLeft());
  }
  EXPECT_EQ(events, "");  // running a child leaves the terminal to the caller
}

TEST_F(LinuxProcessesTest, AnEmptyTailIsNoArgument) {
  // The recorder writes "$#", so it can tell a missing argument from an empty one, which would
  // count as 1.
  const std::string program = test::WriteFakeProgram(dir.path(), "dovoziri", kRecorder);
  processes.RunAndWait(program, "");
  EXPECT_EQ(dir.Read("count"), "0");
}

TEST_F(LinuxProcessesTest, AProgramThatCannotStartIsPassedOver) {
  dir.Write("plain", "not a program\n");  // not executable
  processes.RunAndWait((dir.path() / "plain").string(), "\xF7");
  processes.RunAndWait((dir.path() / "missing").string(), "\xF7");
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(LinuxProcessesTest, TheExitStatusDoesNotMatter) {
  const std::string program = test::WriteFakeProgram(dir.path(), "failing", "exit 3\n");
  processes.RunAndWait(program, "\xF7");
  EXPECT_TRUE(NoChildLeft());
}

// HandOver returns only when the exec fails. The prepare callback must then be followed by
// recover, since the caller goes on using the terminal.
TEST_F(LinuxProcessesTest, AFailedExecTakesTheTerminalBack) {
  dir.Write("zereruze", "not a program\n");
  const int error = processes.HandOver((dir.path() / "zereruze").string(),
                                       "\xF7"
                                       "1.4");
  EXPECT_NE(error, 0);
  EXPECT_EQ(events, "prepare recover ");
  EXPECT_EQ(processes.HandOver((dir.path() / "missing").string(),
                               "\xF7"
                               "1.4"),
            53);
}

TEST_F(LinuxProcessesTest, AHandOverBecomesTheProgram) {
  const std::string program = test::WriteFakeProgram(dir.path(), "zereruze", kRecorder);
  for (const std::string& tail : {std::string("\xF7"
                                              "4.4"),
                                  std::string()}) {
    SCOPED_TRACE(tail);
    // A successful HandOver replaces the calling process, so it runs in a forked child to keep the
    // test program alive.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      processes.HandOver(program, tail);
      // _exit skips the exit handlers and stream flushing inherited from the parent, and 99 cannot
      // be mistaken for the recorder's status of 0.
      _exit(99);  // only when the exec failed
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.Read("count"), tail.empty() ? "0" : "1");
    EXPECT_EQ(dir.Read("argument"), tail);
  }
}

}  // namespace
}  // namespace orbidex
