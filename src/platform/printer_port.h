// The first parallel port. Each print action of the menu is one continuous
// byte stream: the port is opened at the action's first byte and closed when
// the action returns to the menu, so the next action finds the printer (or
// the file standing in for it) anew. The text channel and the raw channel
// ("LPT1:BIN") are the same stream here, since the port never translates a
// byte nor breaks a line of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orbidex {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Sends the bytes unchanged, after what earlier failed writes left. Returns
  // 0 when the printer took all of it, otherwise the failure as an error
  // number (27 out of paper, 25 off line, 24 not ready or timed out, 68
  // unavailable, 57 any other device error; a plain file standing in for
  // the printer fails as files do, 61 when the disk is full). What a failed
  // write did not get out is kept, in order, and goes out first on the next
  // Write or on Resend, so nothing is lost and nothing sent twice. A write
  // waits at most the port's stall limit; once one has waited it out, the
  // following writes of the action fail at once until Resend is asked for.
  virtual int Write(std::string_view bytes) = 0;

  // True while failed writes have left bytes that did not go out.
  virtual bool HasUnsent() const = 0;
  // Sends what failed writes left, waiting again up to the stall limit (the
  // user has said the printer is ready). Returns as Write does.
  virtual int Resend() = 0;

  // What keeps the printer from being used at all in this action, for the
  // user ("LPT1.PRN: Read-only file system"): the port could not be opened
  // for a reason no waiting mends (no such device, no permission, a
  // read-only directory). Then every write of the action fails at once.
  // Empty while the trouble may pass.
  virtual std::string LastingFault() const { return {}; }

  // The print action is over: a plain file gets what it still holds if it
  // can take it now, a printer's unsent rest is given up, and the port is
  // closed. The next byte opens it again.
  virtual void EndAction() = 0;

  // Called with true once a write has waited a while with no byte taken,
  // and with false when bytes flow again or the write gives up.
  using WaitWatcher = std::function<void(bool waiting)>;
  void WatchWaits(WaitWatcher watcher) { watcher_ = std::move(watcher); }

  // Around a raw copy of many blocks: in between, a port may gather the
  // blocks and write them in larger pieces where no one can tell (a plain
  // file; a printer or a FIFO gets every block at once). EndRawCopy writes
  // what was gathered and returns as Write does.
  virtual void BeginRawCopy() {}
  virtual int EndRawCopy() { return 0; }

 protected:
  void TellWaiting(bool waiting) const {
    if (watcher_) watcher_(waiting);
  }

 private:
  WaitWatcher watcher_;
};

}  // namespace orbidex
