/*
 * Records each start before calling onStart, so the callback gets the newest entry; a hand-over,
 * even one that fails, is recorded before it returns or throws.
 */
#include "recording_processes.h"

namespace orbidex::test {

void RecordingProcesses::RunAndWait(const std::string& hostProgram, const std::string& tail) {
  started.push_back({hostProgram, tail, false});
  if (onStart) onStart(started.back());
}

int RecordingProcesses::HandOver(const std::string& hostProgram, const std::string& tail) {
  started.push_back({hostProgram, tail, true});
  if (onStart) onStart(started.back());
  if (handOverError != 0) return handOverError;
  throw HandedOver(started.back());
}

}  // namespace orbidex::test
