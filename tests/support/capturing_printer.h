// A printer port for tests: keeps every byte it takes and fails on demand
// with any error number, after taking a chosen part of the write. What a
// failed write did not take is kept and goes out first with the next write
// or a resend, as the real port does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace orbidex::test {

class CapturingPrinter : public PrinterPort {
 public:
  int Write(std::string_view bytes) override;
  bool HasUnsent() const override { return !unsent_.empty(); }
  int Resend() override;
  void EndAction() override;
  std::string LastingFault() const override { return lastingFault_; }

  // The write with this index (0 for the first write ever made) fails with
  // code, after taking the first `accepted` bytes of what it sends (the rest
  // an earlier failure left, then its own bytes).
  CapturingPrinter& FailWrite(int index, int code, std::size_t accepted = 0);
  // The first write from now on whose bytes hold `text` fails so.
  CapturingPrinter& FailWriteHolding(std::string text, int code, std::size_t accepted = 0);
  // Every write and resend fails with code, taking nothing; 0 ends it.
  CapturingPrinter& FailEveryWrite(int code);
  // The printer cannot be used until the action ends: LastingFault says
  // fault, and every write and resend fails with code.
  CapturingPrinter& LoseForGood(std::string fault, int code);
  // The next `count` resends of a rest fail with code, taking nothing.
  CapturingPrinter& FailResends(int count, int code);
  // The write with this index waits as a stalled printer does: the wait
  // watcher is told, whileWaiting runs, and the bytes flow again.
  CapturingPrinter& WaitOnWrite(int index, std::function<void()> whileWaiting);

  // The streams of the actions ended so far, and the bytes since.
  std::vector<std::string> Streams() const;

  // What the printer received, in order.
  std::string bytes;
  // Every call, the failed ones included.
  std::vector<std::string> writes;
  int failures = 0;
  int resends = 0;
  // Bytes given up at the end of an action.
  std::size_t dropped = 0;

 private:
  struct Planned {
    int index;  // -1: chosen by text
    std::string text;
    int code;
    std::size_t accepted;
  };
  int Send(int code, std::size_t accepted);
  std::vector<Planned> planned_;
  int failEvery_ = 0;
  int resendFailures_ = 0;
  int resendCode_ = 0;
  int waitIndex_ = -1;
  std::function<void()> whileWaiting_;
  std::string unsent_;
  std::string lastingFault_;
  std::vector<std::size_t> actionEnds_;
};

}  // namespace orbidex::test
