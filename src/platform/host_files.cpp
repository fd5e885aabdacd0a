/*
 * Opens, checks, reads and writes host files for callers that accept only regular ones.
 * ReadHostFile gets its descriptor from OpenRegularFile; for a save, ReplaceTarget settles the
 * path and WriteAllTo fills a descriptor the caller has opened.
 */
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_files.h"
#include "platform/errors.h"

namespace orbidex {

bool IsRegularHostFile(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int OpenRegularFile(const std::string& hostPath, int& fd) {
  fd = -1;
  int f;
  do {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
    // refuse it.
    f = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (f < 0 && errno == EINTR);
  if (f < 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  struct stat st;
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(f);
    return err::kPathFileAccess;
  }
  const int flags = fcntl(f, F_GETFL);
  if (flags < 0 || fcntl(f, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // close may change errno, so the value to report is kept first.
    const int e = errno;
    close(f);
    return ErrorFromErrno(e, err::kPathFileAccess);
  }
  fd = f;
  return 0;
}

int ReplaceTarget(std::string& hostPath, bool& exists, mode_t& mode) {
  exists = false;
  mode = 0;
  struct stat st;
  if (lstat(hostPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Rewrite the file a link points to, not the link. A link to nothing
    // keeps its own path and is replaced by the new file.
    if (char* real = realpath(hostPath.c_str(), nullptr)) {
      hostPath = real;
      std::free(real);
    }
  }
  if (stat(hostPath.c_str(), &st) != 0) {
    // A new file and a link to nothing both end here: success, with exists still false.
    if (errno == ENOENT) return 0;
    return ErrorFromErrno(errno, err::kPathFileAccess);
  }
  if (!S_ISREG(st.st_mode)) return err::kPathFileAccess;
  exists = true;
  // The mask drops the file type bits: 0100644 becomes 0644.
  mode = st.st_mode & 07777;
  return 0;
}

bool WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write only the rest is tried again: 3 of 10 bytes written leaves 7.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadHostFile(const std::string& hostPath, std::string& bytes) {
  int fd = -1;
  if (OpenRegularFile(hostPath, fd) != 0) return false;
  // Cleared only after the open succeeded; a read error later leaves the part already read in
  // bytes.
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return got == 0;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace orbidex
