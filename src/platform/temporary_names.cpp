/*
 * Builds temporary names that carry the process id, reads that id back out of a name, and sweeps
 * away what ended runs left behind. The sweep passes each candidate's name and kind to
 * TemporaryOwner and deletes it only when the process with that id is gone. Builders and parser
 * share one format, so a change to either needs the same change in the other.
 */
#include "platform/temporary_names.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace orbidex {

namespace {

constexpr std::string_view kStagingPrefix = ".orbidex-";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp and mkdtemp

std::string Pid() { return std::to_string(getpid()); }

// dir with a separator at its end, unless it is empty (the current one).
std::string InDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// Ten digits are enough for the largest 32-bit pid or counter, and the bound keeps ToPid from
// overflowing a 64-bit long.
bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool RandomPart(std::string_view text) {
  if (text.size() != kRandomPart) return false;
  for (char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) return false;
  }
  return true;
}

long ToPid(std::string_view digits) {
  long pid = 0;
  for (char c : digits) pid = pid * 10 + (c - '0');
  return pid;
}

// The pid of ".NAME.<pid>.<tail>" when tail passes the check, else 0.
template <typename TailCheck>
long BesideOwner(std::string_view name, TailCheck tailIsOurs) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // Read from the right, because NAME may hold dots itself: ".LIST.DAT.123.Ab3dE9" gives the tail
  // "Ab3dE9", then the digits "123".
  const auto tailDot = name.rfind('.');
  if (tailDot == 0 || !tailIsOurs(name.substr(tailDot + 1))) return 0;
  const auto pidDot = name.rfind('.', tailDot - 1);
  if (pidDot == std::string_view::npos || pidDot == 0) return 0;  // no NAME
  const std::string_view digits = name.substr(pidDot + 1, tailDot - pidDot - 1);
  return AllDigits(digits) ? ToPid(digits) : 0;
}

// Asked with signal 0, which only checks; a pid past pid_t would turn into
// a process group.
bool RunEnded(long pid) {
  // A pid of 0, meaning the name is not ours, counts as not ended. So does a kill refused with
  // EPERM, since that process exists. A pid taken over by a new process also looks alive, and the
  // leftover stays until a later sweep.
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
         kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string BesideName(std::string_view dir, std::string_view base, unsigned counter) {
  return InDirectory(
      dir, "." + std::string(base) + "." + Pid() + "." + std::to_string(counter) + ".tmp");
}

std::string BesideTemplate(std::string_view dir, std::string_view base) {
  return InDirectory(dir, "." + std::string(base) + "." + Pid() + ".XXXXXX");
}

std::string StagingTemplate(std::string_view parent) {
  return InDirectory(parent.empty() ? "." : parent,
                     std::string(kStagingPrefix) + Pid() + "-XXXXXX");
}

long TemporaryOwner(std::string_view name, bool directory) {
  if (directory) {
    if (name.substr(0, kStagingPrefix.size()) != kStagingPrefix) return 0;
    const std::string_view rest = name.substr(kStagingPrefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || !RandomPart(rest.substr(dash + 1))) return 0;
    return AllDigits(rest.substr(0, dash)) ? ToPid(rest.substr(0, dash)) : 0;
  }
  // ".NAME.<pid>.<n>.tmp": the counter sits between the pid and "tmp".
  if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") {
    // Without its ".tmp", ".LIST.123.7.tmp" has the counter 7 as its tail. If this form fails, the
    // check below gives 0 too, as "tmp" is not six characters long.
    const long pid = BesideOwner(name.substr(0, name.size() - 4), AllDigits);
    if (pid != 0) return pid;
  }
  return BesideOwner(name, RandomPart);
}

void RemoveStaleTemporaries(const std::string& directory) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    // Every form starts with a dot. "." and ".." get past this test too, but TemporaryOwner gives
    // 0 for them.
    if (e->d_name[0] != '.') continue;
    const std::string path = InDirectory(directory, e->d_name);
    struct stat st;
    // Never through a link: only what a run of ours made itself.
    if (lstat(path.c_str(), &st) != 0) continue;
    const bool isDirectory = S_ISDIR(st.st_mode);
    if (!isDirectory && !S_ISREG(st.st_mode)) continue;
    if (st.st_uid != geteuid()) continue;
    if (!RunEnded(TemporaryOwner(e->d_name, isDirectory))) continue;
    // Errors are dropped: what cannot be deleted now is left for another sweep.
    std::error_code ec;
    if (isDirectory)
      std::filesystem::remove_all(path, ec);
    else
      unlink(path.c_str());
  }
  closedir(dir);
}

}  // namespace orbidex
