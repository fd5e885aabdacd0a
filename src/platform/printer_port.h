// The first parallel port: one continuous byte stream to the printer for the
// whole run. The text channel and the raw channel ("LPT1:BIN") are the same
// stream here, since the port never translates a byte nor breaks a line of
// its own.
#pragma once

#include <string_view>

namespace orbidex {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes unchanged. Returns 0 when the printer took all of them,
  // otherwise the failure as an error number (27 out of paper, 25 off line,
  // 24 not ready or timed out, 68 unavailable, 57 any other device error;
  // a plain file standing in for the printer fails as files do, 61 when
  // the disk is full).
  // A failed call may have sent a first part of the bytes; the rest of them
  // is dropped, never sent by a later call. It never waits without end.
  virtual int Write(std::string_view bytes) = 0;
};

}  // namespace orbidex
