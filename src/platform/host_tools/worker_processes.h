// A batch's jobs done on every processor: worker processes forked from this
// one, so that each starts with what this process had loaded and worked out
// before the fork (the ephemeris library keeps global state, so threads
// could not share it). A worker takes one job at a time and sends back its
// result as bytes; the results are handed out in the jobs' order.
//
// A worker never outlives this process: it is ended when this process ends,
// however that happens, and leaves only through _exit, so it runs none of
// this process's exit handlers (the terminal's among them).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbidex {

// The processors this process may run on.
int AvailableProcessors();

class WorkerProcesses {
 public:
  using Work = std::function<std::string(std::size_t job)>;
  using Start = std::function<void()>;

  // Jobs 0 to jobs - 1 on up to workers processes. With one worker or one
  // job, or when no process can be forked, each job is done here when its
  // result is asked for. start, when given, runs in each worker before its
  // first job: what the fork left shared with this process, open files
  // that a library reads at its own offsets say, is let go there.
  WorkerProcesses(std::size_t jobs, int workers, Work work, Start start = {});
  // Ends the workers still busy and reaps every one.
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  // The job's result, waiting for it while the workers go on with the jobs
  // after it; nullopt when its worker ended without one. Asked for in the
  // jobs' order.
  std::optional<std::string> Result(std::size_t job);

  // How many workers were started (0: the jobs are done here).
  std::size_t WorkerCount() const { return workers_.size(); }

 private:
  struct Worker {
    pid_t pid = -1;
    int socket = -1;
    bool busy = false;
    std::size_t job = 0;
    std::string received;
  };
  enum class JobState { kWaiting, kDone, kLost };

  bool StartWorker();
  void GiveNextJob(Worker& worker);
  // Waits for any busy worker's bytes; false when none is busy.
  bool Collect();
  void Lose(Worker& worker);

  std::size_t jobs_;
  Work work_;
  Start start_;
  std::vector<Worker> workers_;
  std::vector<JobState> states_;
  std::vector<std::string> results_;
  std::size_t next_ = 0;  // the first job not given to a worker
};

}  // namespace orbidex
