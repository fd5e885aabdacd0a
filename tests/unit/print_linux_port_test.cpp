// The printer port on Linux: where the bytes go, what a stalled or missing
// printer reports, that what it did not take follows later, once, and that
// nothing waits without end.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/linux/linux_printer_port.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace orbidex {
namespace {

using std::chrono::milliseconds;
using test::TempDir;
using test::FileSizeLimit;

// The port's own bound on a stalled write keeps these tests short.
constexpr milliseconds kStall{200};

// Each call makes a new port on the same folder, much as a new run of the program would find it.
LinuxPrinterPort PortIn(const TempDir& dir) {
  return LinuxPrinterPort(DosFiles(dir.str()), kStall);
}

// LPT1 made a FIFO; its path.
std::string Lpt1Fifo(const TempDir& dir) {
  const std::string fifo = (dir.path() / "LPT1").string();
  // EXPECT is used because the fatal ASSERT works only in functions that return void.
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  return fifo;
}

// The read end of a FIFO, opened without waiting for a writer.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path, int pipeBytes = 0) {
    // O_NONBLOCK lets the open succeed with no writer there, and later makes a read of an empty
    // pipe return at once instead of hanging the test.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A Linux pipe usually holds 64 KiB, which would swallow the whole of LongBlock without a
    // stall. Tests that need a full pipe shrink it to 4096 bytes.
    if (pipeBytes > 0) fcntl(fd_, F_SETPIPE_SZ, pipeBytes);
  }
  ~FifoReader() { Close(); }
  // Two copies would close the same descriptor twice, so copying is ruled out.
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  // Takes what is in the pipe now and does not wait for more. The loop ends when read gives 0,
  // with no writer left, or -1, with the pipe empty.
  std::string Drain() {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    // Resetting the descriptor makes a second Close, such as the destructor's, do nothing.
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

TEST(LinuxPrinterPort, WithoutAnLpt1EntryAppendsToLpt1Prn) {
  TempDir dir;
  dir.Write("LPT1.PRN", "earlier run|");
  {
    auto port = PortIn(dir);
    // The literal is split because E is a hex digit: written in one piece, the escape would read
    // as \x1bE.
    EXPECT_EQ(port.Write("\x1b"
                         "E"),
              0);
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a". The control byte 0x1A must pass through as data too.
    EXPECT_EQ(port.Write(std::string("a\0b\r\n\x1a", 6)), 0);
    EXPECT_EQ(port.Write(""), 0);
  }
  auto again = PortIn(dir);
  EXPECT_EQ(again.Write("|next run"), 0);
  // The second port is still open here, so outside a raw copy the bytes must be in the file as
  // soon as Write returns.
  EXPECT_EQ(dir.Read("LPT1.PRN"),
            "earlier run|\x1b"
            "E" +
                std::string("a\0b\r\n\x1a", 6) + "|next run");
}

TEST(LinuxPrinterPort, NothingIsCreatedBeforeTheFirstByte) {
  TempDir dir;
  { auto port = PortIn(dir); }
  EXPECT_FALSE(dir.Exists("LPT1.PRN"));
}

TEST(LinuxPrinterPort, AnLpt1FileTakesThePrintoutInstead) {
  TempDir dir;
  // The lower-case name is deliberate: the entry is found whatever its case, although Linux file
  // names are case-sensitive. The old content stays in front.
  dir.Write("lpt1", "kept|");
  auto port = PortIn(dir);
  EXPECT_EQ(port.Write("printed"), 0);
  EXPECT_EQ(dir.Read("lpt1"), "kept|printed");
  EXPECT_FALSE(dir.Exists("LPT1.PRN"));
}

TEST(LinuxPrinterPort, Lpt1LinkedToAFullDeviceIsOutOfPaper) {
  TempDir dir;
  // Linux answers each write to /dev/full with ENOSPC, which the errno table below maps to out of
  // paper.
  std::filesystem::create_symlink("/dev/full", dir.path() / "LPT1");
  auto port = PortIn(dir);
  EXPECT_EQ(port.Write("page"), err::kOutOfPaper);
}

// The link itself exists although its target does not. That counts as an LPT1 entry, so the port
// must not fall back to LPT1.PRN.
TEST(LinuxPrinterPort, Lpt1LinkedToADeviceThatIsGoneIsUnavailable) {
  TempDir dir;
  std::filesystem::create_symlink(dir.path() / "usb-lp0-unplugged", dir.path() / "LPT1");
  auto port = PortIn(dir);
  EXPECT_EQ(port.Write("page"), err::kDeviceUnavailable);
  EXPECT_FALSE(dir.Exists("LPT1.PRN"));
}

TEST(LinuxPrinterPort, APortThatCannotBeOpenedForGoodSaysWhyUntilTheActionEnds) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
    const char* fault;  // "" when waiting may mend it
  };
  const bool root = geteuid() == 0;
  const Case cases[] = {
      {"a link to a device that is not there",
       [](const TempDir& dir) {
         std::filesystem::create_symlink(dir.path() / "usb-lp0-unplugged", dir.path() / "LPT1");
       },
       "LPT1: No such file or directory"},
      {"a directory at LPT1",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.path() / "LPT1"); },
       "LPT1: Is a directory"},
      {"a directory at LPT1.PRN",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.path() / "LPT1.PRN"); },
       "LPT1.PRN: Is a directory"},
      // Root writes into a read-only directory all the same.
      {"a read-only directory",
       [](const TempDir& dir) {
         std::filesystem::permissions(
             dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       },
       root ? "" : "LPT1.PRN: Permission denied"},
      {"a FIFO nobody reads yet", [](const TempDir& dir) { Lpt1Fifo(dir); }, ""},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempDir dir;
    tc.make(dir);
    auto port = PortIn(dir);
    // The result is judged only where a lasting fault is expected. In the other cases it varies:
    // root's read-only folder takes the page, while the FIFO without a reader times out.
    const int first = port.Write("page");
    EXPECT_EQ(port.LastingFault(), tc.fault);
    if (*tc.fault != '\0') {
      EXPECT_NE(first, 0);
      // A lasting fault is answered with the same code each time, by Write and Resend alike.
      EXPECT_EQ(port.Write("more"), first);
      EXPECT_EQ(port.Resend(), first);
    }
    // Ending the action forgets the fault even though its cause is still there; the next action
    // has to find out for itself.
    port.EndAction();
    EXPECT_EQ(port.LastingFault(), "");
    // Gives the read-only case its write permission back, so that the folder can be emptied again.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  }
}

TEST(LinuxPrinterPort, AFifoNobodyReadsIsNotReadyAndWhatItRefusedComesFirst) {
  struct Case {
    const char* name;
    bool resend;  // asked for after the reader came, else the next write sends it
  };
  for (const Case& tc : {Case{"resend", true}, Case{"next write", false}}) {
    SCOPED_TRACE(tc.name);
    TempDir dir;
    const std::string fifo = Lpt1Fifo(dir);
    auto port = PortIn(dir);
    // No reader has the FIFO open yet, so the port keeps these bytes and owes them to whoever
    // comes.
    EXPECT_EQ(port.Write("kept|"), err::kDeviceTimeout);
    EXPECT_TRUE(port.HasUnsent());
    FifoReader reader(fifo);
    ASSERT_TRUE(reader.IsOpen());
    if (tc.resend) {
      EXPECT_EQ(port.Resend(), 0);
    }
    // In the second case this write alone must notice the new reader and send the owed bytes ahead
    // of its own.
    EXPECT_EQ(port.Write("printed"), 0);
    EXPECT_FALSE(port.HasUnsent());
    EXPECT_EQ(reader.Drain(), "kept|printed");
  }
}

// 64 KiB that tell their positions apart.
std::string LongBlock() {
  std::string block;
  // The pattern repeats every 23 bytes, which does not divide a pipeful: 4096 leaves a remainder
  // of 2. A lost or doubled pipeful thus shifts the letters and shows in the comparison.
  for (int i = 0; i < 64 * 1024; ++i) block += static_cast<char>('a' + i % 23);
  return block;
}

TEST(LinuxPrinterPort, AFifoWhoseReaderStopsTimesOutAndTheRestFollowsOnResend) {
  TempDir dir;
  const std::string fifo = Lpt1Fifo(dir);
  FifoReader reader(fifo, 4096);
  ASSERT_TRUE(reader.IsOpen());
  auto port = PortIn(dir);

  const std::string block = LongBlock();
  EXPECT_EQ(port.Write(block), err::kDeviceTimeout);
  // What got through is a first part of the block.
  std::string received = reader.Drain();
  EXPECT_FALSE(received.empty());
  EXPECT_LT(received.size(), block.size());
  EXPECT_TRUE(port.HasUnsent());

  // Until the user says the printer is ready, writes fail at once and keep
  // their bytes behind the rest.
  EXPECT_EQ(port.Write("next"), err::kDeviceTimeout);
  EXPECT_EQ(reader.Drain(), "");

  // A reader that takes a pipeful at a time gets all of it, once.
  std::atomic<bool> done{false};
  // The thread alone touches the received text until it is joined, so no lock is needed. It has to
  // run beside Resend, which could not finish without someone emptying the pipe.
  std::thread slow([&] {
    while (!done) {
      received += reader.Drain();
      std::this_thread::sleep_for(milliseconds(2));
    }
    // Picks up what was written between the loop's last look and the flag being set.
    received += reader.Drain();
  });
  const int rc = port.Resend();
  done = true;
  slow.join();
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(port.HasUnsent());
  EXPECT_EQ(received, block + "next");
}

TEST(LinuxPrinterPort, AfterOneStallTheActionsOtherWritesDoNotWait) {
  TempDir dir;
  const std::string fifo = Lpt1Fifo(dir);
  FifoReader reader(fifo, 4096);  // open, never read
  // A long limit keeps the two outcomes far apart: 300 waits would take 300 seconds, while the
  // whole loop has to stay under one.
  const milliseconds stall{1000};
  LinuxPrinterPort port(DosFiles(dir.str()), stall);
  EXPECT_EQ(port.Write(LongBlock()), err::kDeviceTimeout);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; ++i) EXPECT_EQ(port.Write("a line\r\n"), err::kDeviceTimeout);
  // Had each waited, this would take 300 stall limits.
  EXPECT_LT(std::chrono::steady_clock::now() - start, stall);

  // The next action waits for the printer again.
  port.EndAction();
  EXPECT_FALSE(port.HasUnsent());
  // Clears out the pipeful left over from the long block; otherwise the pipe would still be full
  // and the next write would stall again.
  reader.Drain();
  EXPECT_EQ(port.Write("again"), 0);
  EXPECT_EQ(reader.Drain(), "again");
}

TEST(LinuxPrinterPort, TheWatcherHearsOfAWaitAndOfItsEnd) {
  TempDir dir;
  const std::string fifo = Lpt1Fifo(dir);
  FifoReader reader(fifo, 4096);
  // The 600 ms stall limit is longer than the 300 ms the late reader sleeps below, so the resend
  // has to wait but does not give up.
  LinuxPrinterPort port(DosFiles(dir.str()), milliseconds{600}, milliseconds{100});
  std::vector<bool> told;
  port.WatchWaits([&](bool waiting) { told.push_back(waiting); });

  // A write that fits into the empty pipe does not wait, so the watcher must hear nothing.
  EXPECT_EQ(port.Write("flows"), 0);
  EXPECT_TRUE(told.empty());

  // Given up after the stall limit.
  EXPECT_EQ(port.Write(LongBlock()), err::kDeviceTimeout);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  // Taken again after a while.
  told.clear();
  reader.Drain();
  std::atomic<bool> done{false};
  std::thread late([&] {
    std::this_thread::sleep_for(milliseconds(300));
    while (!done) {
      reader.Drain();
      std::this_thread::sleep_for(milliseconds(2));
    }
  });
  EXPECT_EQ(port.Resend(), 0);
  done = true;
  late.join();
  // front and back need a non-empty vector. Only the two ends are checked, as a slow reader may
  // cause more than one wait in between.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), true);
  EXPECT_EQ(told.back(), false);
}

// The same port serves both jobs. On Linux an open descriptor follows a renamed or deleted file,
// so a port that kept it past EndAction would send the second job there.
TEST(LinuxPrinterPort, EachActionLooksThePrinterUpAgain) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> between;
    const char* firstFile;  // where the first action's bytes are afterwards
  };
  const Case cases[] = {
      {"renamed",
       [](const TempDir& dir) {
         std::filesystem::rename(dir.path() / "LPT1.PRN", dir.path() / "FIRST.PRN");
       },
       "FIRST.PRN"},
      {"deleted", [](const TempDir& dir) { std::filesystem::remove(dir.path() / "LPT1.PRN"); },
       nullptr},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TempDir dir;
    auto port = PortIn(dir);
    EXPECT_EQ(port.Write("first job"), 0);
    port.EndAction();
    tc.between(dir);
    EXPECT_EQ(port.Write("second job"), 0);
    port.EndAction();
    EXPECT_EQ(dir.Read("LPT1.PRN"), "second job");
    // A deleted file leaves nowhere to look for the first job, hence the null name.
    if (tc.firstFile) {
      EXPECT_EQ(dir.Read(tc.firstFile), "first job");
    }
  }
}

TEST(LinuxPrinterPort, AFifoReaderThatGoesAwayIsNotReadyAndANewOneIsFound) {
  TempDir dir;
  const std::string fifo = Lpt1Fifo(dir);
  auto port = PortIn(dir);
  {
    // The reader lives only in this block; its destructor closes the read end, and the next write
    // finds nobody there.
    FifoReader first(fifo);
    EXPECT_EQ(port.Write("one"), 0);
    EXPECT_EQ(first.Drain(), "one");
  }
  // No SIGPIPE ends the test program here.
  EXPECT_EQ(port.Write("kept|"), err::kDeviceTimeout);
  FifoReader second(fifo);
  // Unlike a stall with a reader present, a missing reader is looked for again by the next write,
  // without a Resend.
  EXPECT_EQ(port.Write("two"), 0);
  EXPECT_EQ(second.Drain(), "kept|two");
}

TEST(LinuxPrinterPort, ARawCopyToAFileIsCompleteWhenItEnds) {
  TempDir dir;
  auto port = PortIn(dir);
  port.BeginRawCopy();
  std::string sent;
  for (int i = 0; i < 100; ++i) {
    const std::string block(1024, static_cast<char>('a' + i % 26));
    EXPECT_EQ(port.Write(block), 0);
    sent += block;
  }
  // The file is read only after this call, since its completeness is promised for the end of the
  // copy and not for each block.
  EXPECT_EQ(port.EndRawCopy(), 0);
  EXPECT_EQ(dir.Read("LPT1.PRN"), sent);
  // After the copy, a single byte must be in the file at once again.
  EXPECT_EQ(port.Write("\f"), 0);
  EXPECT_EQ(dir.Read("LPT1.PRN"), sent + "\f");
}

TEST(LinuxPrinterPort, ARawCopyToAFifoSendsEachBlockAtOnce) {
  TempDir dir;
  const std::string fifo = Lpt1Fifo(dir);
  FifoReader reader(fifo);
  auto port = PortIn(dir);
  port.BeginRawCopy();
  EXPECT_EQ(port.Write("first block"), 0);
  // Read before EndRawCopy: a FIFO must not have its block held back until the copy ends.
  EXPECT_EQ(reader.Drain(), "first block");
  EXPECT_EQ(port.EndRawCopy(), 0);
}

TEST(LinuxPrinterPort, AFileThatCannotGrowKeepsTheBytesUntilItCan) {
  TempDir dir;
  auto port = PortIn(dir);
  const std::string first(150, 'x');
  {
    // Of the 150 bytes at most 100 fit under the limit, so a rest is owed. The write after the
    // limit is lifted must send that rest first, with no byte lost or doubled.
    FileSizeLimit full(100);
    EXPECT_NE(port.Write(first), 0);
    full.Lift();
  }
  EXPECT_EQ(port.Write("next"), 0);
  EXPECT_EQ(dir.Read("LPT1.PRN"), first + "next");
}

TEST(LinuxPrinterPort, ErrnoOfAPrinterDeviceMapsToTheSystemsCodes) {
  // Conditions that may pass, such as EAGAIN and EBUSY, count as timeouts; a device that is
  // missing counts as unavailable, and EACCES and EINVAL become a general I/O error.
  const std::pair<int, int> cases[] = {
      {ENOSPC, err::kOutOfPaper},        {EIO, err::kDeviceFault},
      {EAGAIN, err::kDeviceTimeout},     {ETIMEDOUT, err::kDeviceTimeout},
      {EBUSY, err::kDeviceTimeout},      {EPIPE, err::kDeviceTimeout},
      {ENODEV, err::kDeviceUnavailable}, {ENXIO, err::kDeviceUnavailable},
      {ENOENT, err::kDeviceUnavailable}, {EACCES, err::kDeviceIo},
      {EINVAL, err::kDeviceIo},
  };
  for (const auto& [hostErrno, code] : cases)
    EXPECT_EQ(PrinterErrorFromErrno(hostErrno), code) << hostErrno;
}

TEST(LinuxPrinterPort, StatusBitsMapToTheSystemsCodes) {
  // 0x80 means not busy, 0x20 paper out, 0x10 selected and 0x08 no error, so 0x98 is 0x80 + 0x10 +
  // 0x08. In 0x88 the selected bit is missing, in 0x90 the no-error bit. 0x20 alone lacks both,
  // yet paper out is still what is reported.
  const std::pair<int, int> cases[] = {
      {0x98, 0},                 // not busy, selected, no error
      {0x18, 0},                 // busy alone is no fault
      {0xB8, err::kOutOfPaper},  // paper out wins over the rest
      {0x20, err::kOutOfPaper},
      {0x88, err::kDeviceFault},  // not selected: off line
      {0x90, err::kDeviceFault},  // the error line is active
      {0x00, err::kDeviceFault},
  };
  // A failure prints the status in decimal: 0x98 appears as 152.
  for (const auto& [status, code] : cases)
    EXPECT_EQ(PrinterErrorFromStatus(status), code) << status;
}

}  // namespace
}  // namespace orbidex
