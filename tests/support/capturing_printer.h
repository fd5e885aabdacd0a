// A printer port for tests: keeps every byte it takes and fails on demand
// with any error number, after taking a chosen part of the write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"

namespace orbidex::test {

class CapturingPrinter : public PrinterPort {
 public:
  int Write(std::string_view bytes) override;

  // The write with this index (0 for the first write ever made) fails with
  // code, after taking its first `accepted` bytes.
  CapturingPrinter& FailWrite(int index, int code, std::size_t accepted = 0);
  // The first write from now on whose bytes hold `text` fails so.
  CapturingPrinter& FailWriteHolding(std::string text, int code, std::size_t accepted = 0);
  // Every write fails with code, taking nothing; 0 ends it.
  CapturingPrinter& FailEveryWrite(int code);

  // What the printer received, in order.
  std::string bytes;
  // Every call, the failed ones included.
  std::vector<std::string> writes;
  int failures = 0;

 private:
  struct Planned {
    int index;  // -1: chosen by text
    std::string text;
    int code;
    std::size_t accepted;
  };
  std::vector<Planned> planned_;
  int failEvery_ = 0;
};

}  // namespace orbidex::test
