// The printer port on Linux: the entry LPT1 of the current directory when
// there is one (a link to a printer device such as /dev/usb/lp0, a FIFO
// another program reads, a plain file), else the file LPT1.PRN there,
// appended to. It is opened at the first byte of a print action and kept
// open until the action ends, so an action prints one stream that no
// spooler cuts between side A and side B; the next action looks LPT1 and
// LPT1.PRN up again, so a file renamed or deleted in between is never
// written to again.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/printer_port.h"

namespace orbidex {

class LinuxPrinterPort : public PrinterPort {
 public:
  // A write that makes no progress for stallLimit fails as not ready (24);
  // after noticeAfter without progress the wait watcher is told.
  explicit LinuxPrinterPort(
      DosFiles files, std::chrono::milliseconds stallLimit = std::chrono::seconds(20),
      std::chrono::milliseconds noticeAfter = std::chrono::milliseconds(1500));
  ~LinuxPrinterPort() override;
  LinuxPrinterPort(const LinuxPrinterPort&) = delete;
  LinuxPrinterPort& operator=(const LinuxPrinterPort&) = delete;

  int Write(std::string_view bytes) override;
  bool HasUnsent() const override { return failed_ && !held_.empty(); }
  int Resend() override;
  void EndAction() override;
  void BeginRawCopy() override { gathering_ = true; }
  int EndRawCopy() override;
  std::string LastingFault() const override { return lastingFault_; }

 private:
  enum class Kind { kFile, kFifo, kDevice };
  class WaitNotice;
  int Open();
  // Opens path; openErrno_ keeps the errno of a failure that may be lasting.
  int OpenAt(const std::string& path, bool create);
  void Close();
  // Writes to the open port; done counts the bytes that went out.
  int WriteOpen(std::string_view bytes, std::size_t& done);
  // Sends held_, opening the port when it is closed.
  int SendHeld();
  // The error number of a failed write, with the device's own status where
  // it says more than errno.
  int FailureCode(int hostErrno) const;

  DosFiles files_;
  std::chrono::milliseconds stallLimit_;
  std::chrono::milliseconds noticeAfter_;
  int fd_ = -1;
  Kind kind_ = Kind::kFile;
  bool gathering_ = false;
  // Bytes taken from the jobs that have not gone out yet: a raw copy's
  // gathering, or what failed writes left (then failed_ is set).
  std::string held_;
  bool failed_ = false;
  // A write waited out the stall limit: the action's next writes fail at
  // once until Resend.
  bool stalled_ = false;
  // The port could not be opened for good (LastingFault); lastingCode_ is
  // what the action's writes then return.
  std::string lastingFault_;
  int openErrno_ = 0;
  int lastingCode_ = 0;
};

// True for an errno of opening the port that no waiting mends.
bool LastingOpenFailure(int hostErrno);

// errno of a failed open or write of a printer device or FIFO.
int PrinterErrorFromErrno(int hostErrno);
// A printer's LPGETSTATUS byte: 27 paper out, 25 off line or in error, 0
// when it reports nothing wrong (busy is not a fault of its own).
int PrinterErrorFromStatus(int status);

}  // namespace orbidex
