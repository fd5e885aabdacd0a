// A process backend that starts nothing: it records each program and tail,
// and lets the test play the child's part. A hand-over that succeeds ends
// the shell's run, so it throws HandedOver (the test catches it where the
// real process would have become the sibling); with handOverError set it
// returns that number instead, as a failed exec does.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace orbidex::test {

struct StartedProgram {
  std::string program;  // host path
  std::string tail;
  bool handOver = false;
  bool operator==(const StartedProgram&) const = default;
};

// The shell's run has ended in a hand-over to this program.
struct HandedOver : std::runtime_error {
  explicit HandedOver(StartedProgram started)
      : std::runtime_error("handed over to " + started.program), program(std::move(started)) {}
  StartedProgram program;
};

class RecordingProcesses : public Processes {
 public:
  void RunAndWait(const std::string& hostProgram, const std::string& tail) override;
  int HandOver(const std::string& hostProgram, const std::string& tail) override;

  std::vector<StartedProgram> started;
  // The child's part (type keys, write files), called as it starts.
  std::function<void(const StartedProgram&)> onStart;
  int handOverError = 0;
};

}  // namespace orbidex::test
