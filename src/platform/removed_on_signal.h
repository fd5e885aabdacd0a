// Files a job made that must not outlive the program: when a hang-up,
// SIGTERM or SIGINT ends it, the signal handler deletes them before it
// exits. A signal reaches the whole process, so the list is the process's
// own, not one shell's. The handler only reads paths copied in beforehand
// and unlinks them (async-signal-safe: no allocation, no lock).
#pragma once

#include <cstddef>
#include <string_view>

namespace orbidex {

// Holds one file on the list while it lives. A path that does not fit a
// slot, or finds every slot taken, is not listed (Listed() is false): the
// job's own clean-up still deletes it when the job ends.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(std::string_view hostPath);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  bool Listed() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

// Deletes every listed file. Async-signal-safe; for the end-signal handlers
// and for ending when the terminal has gone away.
void RemoveListedFiles();

}  // namespace orbidex
