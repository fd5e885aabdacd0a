// Worker processes with real forks: results in the jobs' order whoever
// finishes first, a worker's death costing its own job only, nothing left
// unreaped, and no worker outliving the process that forked it.
#include "platform/host_tools/worker_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orbidex {
namespace {

bool NoChildLeft() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// Gone, or a zombie its new parent has still to reap.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int k = 0; k < 3 && stat >> field; ++k) {
  }
  return !stat || field == "Z" || field == "X";
}

TEST(WorkerProcesses, ResultsComeInTheJobsOrderFromSeveralWorkers) {
  // What the jobs read was set before the fork.
  std::vector<std::string> names;
  for (int k = 0; k < 12; ++k) names.push_back("job " + std::to_string(k));
  std::set<std::string> pids;
  {
    WorkerProcesses batch(names.size(), 4, [&](std::size_t job) {
      // The early jobs take longest, so later ones finish first.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 * (12 - static_cast<int>(job))));
      return names[job] + " " + std::to_string(getpid());
    });
    EXPECT_EQ(batch.WorkerCount(), 4u);
    for (std::size_t job = 0; job < names.size(); ++job) {
      const std::optional<std::string> result = batch.Result(job);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->substr(0, names[job].size() + 1), names[job] + " ");
      pids.insert(result->substr(names[job].size() + 1));
    }
  }
  EXPECT_GT(pids.size(), 1u);
  EXPECT_EQ(pids.count(std::to_string(getpid())), 0u);
  EXPECT_TRUE(NoChildLeft());
}

TEST(WorkerProcesses, OneWorkerOrOneJobIsDoneHere) {
  for (const auto& [jobs, workers] : {std::pair{5, 1}, std::pair{1, 8}}) {
    WorkerProcesses batch(static_cast<std::size_t>(jobs), workers,
                          [](std::size_t job) { return std::to_string(job + getpid()); });
    EXPECT_EQ(batch.WorkerCount(), 0u);
    for (std::size_t job = 0; job < static_cast<std::size_t>(jobs); ++job)
      EXPECT_EQ(batch.Result(job), std::to_string(job + getpid()));
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(WorkerProcesses, AWorkerThatDiesLosesOnlyItsJob) {
  {
    WorkerProcesses batch(8, 3, [](std::size_t job) {
      if (job == 2) raise(SIGKILL);
      return std::string(100000, static_cast<char>('a' + job));  // more than a socket holds
    });
    for (std::size_t job = 0; job < 8; ++job) {
      const std::optional<std::string> result = batch.Result(job);
      if (job == 2) {
        EXPECT_FALSE(result);
        continue;
      }
      ASSERT_TRUE(result) << job;
      EXPECT_EQ(*result, std::string(100000, static_cast<char>('a' + job)));
    }
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(WorkerProcesses, LeavingEarlyEndsTheBusyWorkers) {
  const auto began = std::chrono::steady_clock::now();
  {
    WorkerProcesses batch(6, 3, [](std::size_t job) {
      if (job > 0) std::this_thread::sleep_for(std::chrono::seconds(30));
      return std::string("first");
    });
    EXPECT_EQ(batch.Result(0), "first");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  EXPECT_TRUE(NoChildLeft());
}

// The batch's process ended by a signal, as a hang-up ends the program:
// its workers end too rather than compute on for nobody.
TEST(WorkerProcesses, NoWorkerOutlivesItsProcess) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(pipeFds[0]);
    WorkerProcesses batch(3, 3, [&](std::size_t) {
      const pid_t me = getpid();
      [[maybe_unused]] const ssize_t w = write(pipeFds[1], &me, sizeof me);
      std::this_thread::sleep_for(std::chrono::seconds(60));
      return std::string();
    });
    batch.Result(0);
    _exit(0);
  }
  close(pipeFds[1]);
  std::vector<pid_t> workers(3);
  for (pid_t& worker : workers)
    ASSERT_EQ(read(pipeFds[0], &worker, sizeof worker), static_cast<ssize_t>(sizeof worker));
  close(pipeFds[0]);
  kill(program, SIGHUP);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status));
  for (pid_t worker : workers) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(worker) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Ended(worker)) << worker;
  }
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
}  // namespace orbidex
