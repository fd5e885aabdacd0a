// Makes chosen calls of the file layer fail, through the seam DosFiles has
// for it (FileFaults in platform/dos_files.h), so that tests can drive the
// read-failure, device and full-disk paths without a failing disk.
#pragma once

#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace orbidex::test {

class InjectedFaults : public FileFaults {
 public:
  // Calls of this kind for this DOS name (compared ignoring case; empty for
  // any name) fail with error, from the first-th such call to the last-th,
  // counted from 1. Without first and last: every such call.
  InjectedFaults& Fail(FileCall call, std::string name, int error, int first = 1,
                       int last = INT_MAX);
  // Fail for the one nth call only.
  InjectedFaults& FailNth(FileCall call, std::string name, int error, int nth) {
    return Fail(call, std::move(name), error, nth, nth);
  }

  int Fault(FileCall call, std::string_view dosName) override;
  // How many calls of a kind for a name were asked about, failed or not.
  int Calls(FileCall call, std::string_view dosName) const;
  // How many calls the rules made fail.
  int Failed() const { return failed_; }

 private:
  struct Rule {
    FileCall call;
    std::string name;
    int error;
    int first;
    int last;
  };
  struct Seen {
    FileCall call;
    std::string name;
  };
  std::vector<Rule> rules_;
  std::vector<Seen> seen_;
  int failed_ = 0;
};

// Files may grow to at most `bytes` for the rest of the scope: a write
// beyond fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Files may grow again (before the scope ends).
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, signal_);
  }

 private:
  rlimit before_{};
  sighandler_t signal_ = SIG_DFL;
  bool lifted_ = false;
};

}  // namespace orbidex::test
