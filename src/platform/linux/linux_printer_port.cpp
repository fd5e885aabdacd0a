#include "platform/linux/linux_printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace orbidex {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A raw copy to a plain file goes out in pieces of this size; what a full
// disk held back is kept up to the limit.
constexpr std::size_t kGatherBytes = 64 * 1024;
constexpr std::size_t kHoldLimit = 1024 * 1024;

// The parallel-port status bits LPGETSTATUS reports.
constexpr int kPaperOut = 0x20;
constexpr int kSelected = 0x10;
constexpr int kNoError = 0x08;

// A reader that went away must not end us with SIGPIPE: the signal is held
// back for the write and dropped when it came.
class PipeSignalHeld {
 public:
  explicit PipeSignalHeld(bool hold) : hold_(hold) {
    if (!hold_) return;
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHeld() {
    if (!hold_) return;
    sigset_t pending;
    if (!sigismember(&old_, SIGPIPE) && sigpending(&pending) == 0 &&
        sigismember(&pending, SIGPIPE)) {
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  bool hold_;
  sigset_t pipe_{};
  sigset_t old_{};
};

}  // namespace

// Tells the port's watcher that a write waits, once, and that it waits no
// more when bytes flow or the write ends, however it ends.
class LinuxPrinterPort::WaitNotice {
 public:
  explicit WaitNotice(const LinuxPrinterPort& port) : port_(port) {}
  ~WaitNotice() { Tell(false); }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;
  void Tell(bool waiting) const {
    if (waiting == told_) return;
    told_ = waiting;
    port_.TellWaiting(waiting);
  }

 private:
  const LinuxPrinterPort& port_;
  mutable bool told_ = false;
};

namespace {

void Pause(milliseconds length) {
  timespec ts{0, static_cast<long>(length.count()) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

int PrinterErrorFromErrno(int hostErrno) {
  switch (hostErrno) {
    case ENOSPC: return err::kOutOfPaper;
    case EIO: return err::kDeviceFault;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
    case EBUSY:
    case EPIPE:  // the reader of a FIFO went away; another may come
      return err::kDeviceTimeout;
    case ENODEV:
    case ENXIO:
    case ENOENT:  // a link to a device that is unplugged
      return err::kDeviceUnavailable;
    default: return err::kDeviceIo;
  }
}

bool LastingOpenFailure(int hostErrno) {
  switch (hostErrno) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV: return true;
    default: return false;
  }
}

int PrinterErrorFromStatus(int status) {
  if (status & kPaperOut) return err::kOutOfPaper;
  if ((status & kSelected) == 0 || (status & kNoError) == 0) return err::kDeviceFault;
  return 0;
}

LinuxPrinterPort::LinuxPrinterPort(DosFiles files, milliseconds stallLimit,
                                   milliseconds noticeAfter)
    : files_(std::move(files)), stallLimit_(stallLimit), noticeAfter_(noticeAfter) {}

LinuxPrinterPort::~LinuxPrinterPort() { EndAction(); }

void LinuxPrinterPort::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int LinuxPrinterPort::Open() {
  if (!lastingFault_.empty()) return lastingCode_;
  std::string path;
  struct stat st;
  bool create = false;
  if (files_.Resolve("LPT1", path) != 0 || lstat(path.c_str(), &st) != 0) {
    if (files_.Resolve("LPT1.PRN", path) != 0) return err::kDeviceUnavailable;
    create = true;
  }
  const int code = OpenAt(path, create);
  if (code != 0 && LastingOpenFailure(openErrno_)) {
    lastingFault_ = std::string(create ? "LPT1.PRN" : "LPT1") + ": " + std::strerror(openErrno_);
    lastingCode_ = code;
  }
  return code;
}

int LinuxPrinterPort::OpenAt(const std::string& path, bool create) {
  struct stat st;
  openErrno_ = 0;
  // Non-blocking, so that neither a FIFO nobody reads nor a printer that
  // stopped taking bytes can hold the program.
  const int flags =
      O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0);
  int fd;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int e = errno;
    struct stat target;
    const bool known = stat(path.c_str(), &target) == 0;
    // A FIFO without a reader yet: the printer is not ready, and a reader
    // may come.
    if (e == ENXIO && known && S_ISFIFO(target.st_mode)) return err::kDeviceTimeout;
    openErrno_ = e;
    if (known && S_ISREG(target.st_mode)) return ErrorFromErrno(e, err::kDeviceIo);
    if (!known && create) return ErrorFromErrno(e, err::kDeviceIo);
    return PrinterErrorFromErrno(e);
  }
  if (fstat(fd, &st) != 0) {
    close(fd);
    return err::kDeviceIo;
  }
  kind_ = S_ISCHR(st.st_mode) ? Kind::kDevice : S_ISFIFO(st.st_mode) ? Kind::kFifo : Kind::kFile;
  fd_ = fd;
  return 0;
}

int LinuxPrinterPort::FailureCode(int hostErrno) const {
  // A plain file fails as files do (a full disk is not a printer out of paper).
  if (kind_ == Kind::kFile) return ErrorFromErrno(hostErrno, err::kDeviceIo);
  int code = PrinterErrorFromErrno(hostErrno);
  if (kind_ == Kind::kDevice && code != err::kOutOfPaper && code != err::kDeviceUnavailable) {
    int status = 0;
    if (ioctl(fd_, LPGETSTATUS, &status) == 0) {
      if (const int fromStatus = PrinterErrorFromStatus(status)) code = fromStatus;
    }
  }
  return code;
}

int LinuxPrinterPort::WriteOpen(std::string_view bytes, std::size_t& done) {
  const PipeSignalHeld held(kind_ == Kind::kFifo);
  const WaitNotice notice(*this);
  done = 0;
  auto lastTaken = steady_clock::now();
  bool pollSaidReady = false;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastTaken = steady_clock::now();
      notice.Tell(false);
      pollSaidReady = false;
      continue;
    }
    const int e = n == 0 ? EAGAIN : errno;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      const auto waited = steady_clock::now() - lastTaken;
      if (waited >= noticeAfter_) notice.Tell(true);
      const auto left = std::chrono::duration_cast<milliseconds>(stallLimit_ - waited);
      if (left.count() <= 0) {
        stalled_ = true;
        return FailureCode(ETIMEDOUT);
      }
      // The parallel-port driver has no poll of its own and answers "ready"
      // at once; a second refusal in a row waits a little instead of spinning.
      if (pollSaidReady) Pause(std::min(left, milliseconds(10)));
      pollfd p{fd_, POLLOUT, 0};
      pollSaidReady = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) > 0;
      continue;
    }
    const int code = FailureCode(e);
    // A reader gone or a device unplugged: the next write opens the port
    // again, which finds a new reader or the device plugged back in.
    if (e == EPIPE || code == err::kDeviceUnavailable) Close();
    return code;
  }
  return 0;
}

int LinuxPrinterPort::SendHeld() {
  int rc = 0;
  if (stalled_) {
    rc = err::kDeviceTimeout;
  } else if (fd_ >= 0 || (rc = Open()) == 0) {
    std::size_t done = 0;
    rc = WriteOpen(held_, done);
    held_.erase(0, done);
  }
  failed_ = rc != 0;
  return rc;
}

int LinuxPrinterPort::Write(std::string_view bytes) {
  if (bytes.empty()) return 0;
  // Still full from earlier failures: these bytes cannot be kept too.
  if (failed_ && held_.size() >= kHoldLimit) {
    if (const int rc = SendHeld()) return rc;
  }
  held_.append(bytes);
  // Only a plain file gathers, and only while nothing is owed from a failure.
  if (gathering_ && !failed_ && fd_ >= 0 && kind_ == Kind::kFile && held_.size() < kGatherBytes)
    return 0;
  return SendHeld();
}

int LinuxPrinterPort::Resend() {
  stalled_ = false;
  if (held_.empty()) {
    failed_ = false;
    return 0;
  }
  return SendHeld();
}

void LinuxPrinterPort::EndAction() {
  // A plain file gets what it still holds, if it can take it now; writing a
  // file never waits. A printer's unsent rest is given up with the action.
  if (fd_ >= 0 && kind_ == Kind::kFile && !held_.empty()) {
    std::size_t done = 0;
    WriteOpen(held_, done);
  }
  held_.clear();
  failed_ = false;
  stalled_ = false;
  gathering_ = false;
  lastingFault_.clear();
  lastingCode_ = 0;
  Close();
}

int LinuxPrinterPort::EndRawCopy() {
  gathering_ = false;
  if (held_.empty()) return 0;
  return SendHeld();
}

}  // namespace orbidex
