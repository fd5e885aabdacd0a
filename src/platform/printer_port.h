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
  // the disk is full). A printer that fails may have taken a first part of
  // the bytes; the rest is dropped, never sent by a later call. A plain file
  // keeps what it could not take and writes it before the next bytes, so
  // nothing is lost and nothing written twice. It never waits without end.
  virtual int Write(std::string_view bytes) = 0;

  // Around a raw copy of many blocks: in between, a port may gather the
  // blocks and write them in larger pieces where no one can tell (a plain
  // file; a printer or a FIFO gets every block at once). EndRawCopy writes
  // what was gathered and returns as Write does.
  virtual void BeginRawCopy() {}
  virtual int EndRawCopy() { return 0; }
};

}  // namespace orbidex
