/*
 * Carries out file work on DOS names over a POSIX host, reporting failures as error numbers from
 * err. DosFiles::Resolve turns a DOS name into a host path, matching existing entries without
 * regard to case, and the other operations build on it. TextReader reads lines through a block
 * buffer, RawFile reads at offsets, and TextWriter writes straight into its file. Copy and
 * ReplaceFile go through WriteBeside instead, which fills a temporary file and renames it over the
 * target. Most operations first ask Fault for an error to return in place of doing the work; the
 * three file classes keep their open error and return it from later calls.
 */
#include "platform/dos_files.h"
#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/host_files.h"
#include "platform/temporary_names.h"

namespace orbidex {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// An empty dir would give "/name", a path from the root, so the current directory has to be
// spelled ".".
std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// Takes ".." into account on the text of the path: "a/b" becomes "a", "/a" becomes "/", and "a"
// becomes ".". The root stays the root. A path that already ends in "." or ".." cannot be
// shortened, so it grows: "." becomes "./..".
void PopComponent(std::string& path) {
  if (path == "/") return;
  const auto slash = path.rfind('/');
  const std::string_view last = slash == std::string::npos
                                    ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
  if (last.empty() || last == "." || last == "..") {
    path = Join(path, "..");
  } else if (slash == std::string::npos) {
    path = ".";
  } else {
    path.erase(slash == 0 ? 1 : slash);
  }
}

// The host name of the entry of dir that component names: the spelling itself
// when such an entry exists, else the first entry equal but for case.
// Returns false when there is none; a lookup the host refuses (an unreadable
// directory) keeps the spelling, so the real call reports the real error.
bool FindEntry(const std::string& dir, std::string_view component, std::string& hostName,
               bool& refused) {
  refused = false;
  struct stat st;
  // lstat also finds a link whose target is gone, so such an entry keeps its own name.
  if (lstat(Join(dir, component).c_str(), &st) == 0) {
    hostName.assign(component);
    return true;
  }
  if (errno != ENOENT && errno != ENOTDIR) {
    refused = true;
    hostName.assign(component);
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    // Where several entries differ just in case, the order of the directory decides which one is
    // taken.
    if (SameDosName(e->d_name, component)) {
      hostName = e->d_name;
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// One part of a name against one part of a pattern the way DOS compares
// them: the pattern part is widened to width ("*" fills the rest with "?"),
// both are padded with blanks, and "?" matches anything, blanks included.
bool PartMatches(std::string_view pattern, std::string_view name, std::size_t width) {
  // A name part that is too long fails at once, whereas pattern characters beyond the width are
  // not looked at. "AB?" matches "AB", as the third place compares "?" with a blank, but "AB" does
  // not match "ABC".
  if (name.size() > width) return false;
  for (std::size_t i = 0; i < width; ++i) {
    const char n = i < name.size() ? DosUpper(name[i]) : ' ';
    if (i < pattern.size() && pattern[i] == '*') return true;
    const char p = i < pattern.size() ? DosUpper(pattern[i]) : ' ';
    if (p != '?' && p != n) return false;
  }
  return true;
}

bool ReadableEntry(const std::string& dir, const dirent& e, bool& directory) {
  // The directory entry often tells the type by itself. Links and unknown types need a stat, which
  // follows the link; a dangling link, a device or a pipe is passed over.
  if (e.d_type == DT_REG || e.d_type == DT_DIR) {
    directory = e.d_type == DT_DIR;
    return true;
  }
  if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return false;
  struct stat st;
  if (stat(Join(dir, e.d_name).c_str(), &st) != 0) return false;
  directory = S_ISDIR(st.st_mode);
  return directory || S_ISREG(st.st_mode);
}

// Opens a data file for reading; anything but a regular file is refused.
int OpenForReading(const DosFiles& files, std::string_view dosName, int& fd) {
  fd = -1;
  std::string path;
  if (int rc = files.Resolve(dosName, path)) return rc;
  return OpenRegularFile(path, fd);
}

// Makes a rename in dir last. A file system that cannot sync a directory
// (EINVAL) keeps its own order; only a failing disk is an error.
int SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already taken place, so a directory that cannot be opened for syncing is not
  // reported as a failure.
  if (fd < 0) return 0;
  const int rc = fsync(fd) != 0 && errno == EIO ? err::kDeviceIo : 0;
  close(fd);
  return rc;
}

// Replaces the file at target (a host path) with what produce writes to a
// new file beside it: produce gets the descriptor and returns 0 or an error.
// On any failure the temporary file is removed and the target is untouched.
template <typename Produce>
int WriteBeside(std::string target, Produce produce) {
  bool exists = false;
  mode_t mode = 0;
  if (int rc = ReplaceTarget(target, exists, mode)) return rc;
  // The directory keeps its slash: "/x/y.dat" splits into "/x/" and "y.dat". Staying in the
  // target's own directory keeps the later rename within one file system, where it replaces the
  // target in one step.
  const auto slash = target.rfind('/');
  const std::string dir =
      slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // Leaves room for what BesideName adds, within the host's limit on the length of a name.
  if (base.size() > 200) base.resize(200);

  // A dot name keeps the temporary file out of every listing.
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  // O_EXCL refuses a name already in use, and the next counter value is tried, up to 100 times. An
  // error other than EEXIST or EINTR would come back each time, so it ends the loop.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = BesideName(dir, base, ++counter);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (fd < 0) {
    const int e = errno;
    return e == ENOENT ? err::kPathNotFound : ErrorFromErrno(e, err::kPathFileAccess);
  }
  int rc = produce(fd);
  // A replaced file passes its permissions on; a new one keeps what 0666 and the umask gave.
  if (rc == 0 && exists && fchmod(fd, mode) != 0) rc = ErrorFromErrno(errno, err::kPathFileAccess);
  // The contents reach the disk before the name does, so a crash leaves the
  // old file or the new one, never an empty one under the name.
  if (rc == 0 && fsync(fd) != 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  // Closed even after an error, but the first error is the one kept. A failed close stops the
  // rename, since the contents may not have been written in full.
  if (close(fd) != 0 && rc == 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  if (rc == 0 && rename(temp.c_str(), target.c_str()) != 0)
    rc = ErrorFromErrno(errno, err::kPathFileAccess);
  if (rc != 0) {
    unlink(temp.c_str());
    return rc;
  }
  return SyncDirectory(dir);
}

// Base and extension compared separately, each over the DOS width or,
// when wide, over the name's own length where that is longer.
bool NameMatches(std::string_view pattern, std::string_view name, bool wide) {
  // The first dot divides base from extension, and a name without a dot has an empty extension. So
  // "*.*" matches "README", while "*" alone matches just names without an extension. "PHOTO.JPEG"
  // against "*.*" fails at the DOS width of 3 but matches when wide, where the width grows to 4.
  const auto pdot = pattern.find('.');
  const auto ndot = name.find('.');
  const std::string_view pbase = pattern.substr(0, pdot);
  const std::string_view pext =
      pdot == std::string_view::npos ? std::string_view() : pattern.substr(pdot + 1);
  const std::string_view nbase = name.substr(0, ndot);
  const std::string_view next =
      ndot == std::string_view::npos ? std::string_view() : name.substr(ndot + 1);
  const auto width = [wide](std::string_view part, std::size_t dos) {
    return wide ? std::max(dos, part.size()) : dos;
  };
  return PartMatches(pbase, nbase, width(nbase, 8)) && PartMatches(pext, next, width(next, 3));
}

}  // namespace

bool DosNameMatches(std::string_view pattern, std::string_view name) {
  return NameMatches(pattern, name, false);
}

bool WideNameMatches(std::string_view pattern, std::string_view name) {
  return NameMatches(pattern, name, true);
}

// The fallback covers host errors with no entry of their own, so each caller can name what its
// failure most likely means. ENOENT becomes "file not found"; callers for whom it means a missing
// directory test for it first.
int ErrorFromErrno(int hostErrno, int fallback) {
  switch (hostErrno) {
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR:
    case ELOOP: return err::kPathNotFound;
    case ENAMETOOLONG: return err::kBadFileName;
    case ENOSPC:
    case EDQUOT: return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::kPermissionDenied;
    case EISDIR: return err::kPathFileAccess;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case EIO: return err::kDeviceIo;
    default: return fallback;
  }
}

DosFiles::DosFiles(std::string currentDirectory) : current_(std::move(currentDirectory)) {
  // Join relies on this, because an empty directory would turn into the root. Trailing slashes go,
  // except for the root's own.
  if (current_.empty()) current_ = ".";
  while (current_.size() > 1 && current_.back() == '/') current_.pop_back();
}

// Succeeds even when the last component does not exist yet, so the result can name a file to be
// created. Missing directories on the way are an error, and hostPath is set on success alone.
int DosFiles::Resolve(std::string_view dosName, std::string& hostPath) const {
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return err::kBadFileName;
  std::string path = current_;
  std::string_view rest = dosName;
  // The drive letter itself is dropped and the path starts at the root, even without a separator:
  // "C:A.DAT" and "D:\A.DAT" both give "/A.DAT".
  if (HasDrive(rest)) {
    path = "/";
    rest.remove_prefix(2);
  }
  if (!rest.empty() && IsSeparator(rest.front())) path = "/";

  // Split into components; the last one may name something not there yet.
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Runs one step past the end to take in the last component. Empty ones are skipped, so doubled
  // and trailing separators make no difference.
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || IsSeparator(rest[i])) {
      if (i > start) components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    if (component == ".") continue;
    if (component == "..") {
      PopComponent(path);
      continue;
    }
    // A wildcard would otherwise be looked up as an ordinary character, which the host allows in
    // names.
    if (component.size() > NAME_MAX || component.find_first_of("*?") != std::string_view::npos)
      return err::kBadFileName;
    const bool last = i + 1 == components.size();
    std::string hostName;
    bool refused = false;
    if (!FindEntry(path, component, hostName, refused)) {
      if (!last) return err::kPathNotFound;
      hostName.assign(component);
    }
    path = Join(path, hostName);
    // After a refused lookup the directory test is left out too, so that the later file call meets
    // the refusal and reports its real cause.
    if (!last && !refused) {
      struct stat st;
      if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err::kPathNotFound;
    }
  }
  hostPath = std::move(path);
  return 0;
}

// Lists files and directories that match, with names in upper case and in the host's order. Names
// that start with a dot or do not fit 8.3 are left out without notice.
int DosFiles::List(std::string_view pattern, std::vector<DirEntry>& entries,
                   std::size_t limit) const {
  entries.clear();
  if (int rc = Fault(FileCall::kList, pattern)) return rc;
  if (pattern.empty()) return err::kBadFileName;
  // The split lies just after the last separator, or after the drive when there is none: "C:*.DAT"
  // divides into "C:" and "*.DAT".
  std::size_t split = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (IsSeparator(pattern[i])) split = i + 1;
  if (split == 0 && HasDrive(pattern)) split = 2;
  const std::string_view dirPart = pattern.substr(0, split);
  std::string_view filePattern = pattern.substr(split);
  // A bare directory lists all of it.
  if (filePattern.empty()) filePattern = "*.*";

  std::string dir = current_;
  if (!dirPart.empty()) {
    if (int rc = Resolve(dirPart, dir)) return rc;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) {
    const int e = errno;
    return e == ENOENT ? err::kPathNotFound : ErrorFromErrno(e, err::kPathNotFound);
  }
  int rc = 0;
  bool matched = false;
  for (;;) {
    // readdir returns null both at the end and on an error; errno tells them apart if it was 0
    // before the call.
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) {
      if (errno != 0) rc = ErrorFromErrno(errno, err::kDiskMedia);
      break;
    }
    const std::string_view name = e->d_name;
    if (name.front() == '.' || !IsDos83Name(name)) continue;
    bool directory = false;
    if (!ReadableEntry(dir, *e, directory)) continue;
    std::string upper(name);
    for (char& c : upper) c = DosUpper(c);
    if (!DosNameMatches(filePattern, upper)) continue;
    // Set before the limit is tested, so a limit of 0 answers whether something matches without
    // collecting entries.
    matched = true;
    if (entries.size() >= limit) break;
    entries.push_back({std::move(upper), directory});
  }
  closedir(d);
  // A read error counts when nothing had matched by then; otherwise the entries gathered so far
  // are returned as a success.
  if (rc != 0 && !matched) return rc;
  return matched ? 0 : err::kFileNotFound;
}

bool DosFiles::Exists(std::string_view dosName) const {
  std::string path;
  struct stat st;
  // stat follows links, so a link to a missing file does not exist here, though Delete can still
  // remove it.
  return Resolve(dosName, path) == 0 && stat(path.c_str(), &st) == 0;
}

bool DosFiles::IsDirectory(std::string_view dosName) const {
  std::string path;
  struct stat st;
  return Resolve(dosName, path) == 0 && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int DosFiles::Delete(std::string_view dosName) const {
  if (int rc = Fault(FileCall::kDelete, dosName)) return rc;
  std::string path;
  if (int rc = Resolve(dosName, path)) return rc;
  struct stat st;
  // lstat looks at the entry itself: a link to a directory passes the next test, and unlink
  // removes the link, not what it points to.
  if (lstat(path.c_str(), &st) != 0) return ErrorFromErrno(errno, err::kFileNotFound);
  if (S_ISDIR(st.st_mode)) return err::kPathFileAccess;
  if (unlink(path.c_str()) != 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  return 0;
}

int DosFiles::Rename(std::string_view from, std::string_view to) const {
  if (int rc = Fault(FileCall::kRename, from)) return rc;
  std::string source;
  std::string target;
  if (int rc = Resolve(from, source)) return rc;
  struct stat st;
  // Settles that the source exists before the target is looked at. A later ENOENT from rename can
  // then be laid to the target's directory and becomes "path not found".
  if (lstat(source.c_str(), &st) != 0) return ErrorFromErrno(errno, err::kFileNotFound);
  if (int rc = Resolve(to, target)) return rc;
  if (rename(source.c_str(), target.c_str()) == 0) return 0;
  const int e = errno;
  // EXDEV means that source and target lie on different file systems. Directories are not copied,
  // so for them the error is returned.
  if (e == EXDEV && !S_ISDIR(st.st_mode)) {
    // Another file system: copy, then drop the original.
    if (int rc = Copy(from, to)) return rc;
    // Reached after Copy returned 0, so the source goes once the copy is complete; should the
    // unlink fail, both files remain.
    return unlink(source.c_str()) == 0 ? 0 : ErrorFromErrno(errno, err::kPathFileAccess);
  }
  if (e == ENOENT) return err::kPathNotFound;
  return ErrorFromErrno(e, err::kPathFileAccess);
}

int DosFiles::Copy(std::string_view from, std::string_view to) const {
  if (int rc = Fault(FileCall::kCopy, from)) return rc;
  int in;
  if (int rc = OpenForReading(*this, from, in)) return rc;
  std::string target;
  int rc = Resolve(to, target);
  if (rc == 0) {
    // The source stays open while the new file is filled and the target is replaced at the end, so
    // even copying a file onto itself keeps its contents.
    rc = WriteBeside(target, [in](int out) {
      std::string buffer(64 * 1024, '\0');
      for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0) {
          // A signal cut the read short before it gave bytes; it is simply tried again.
          if (errno == EINTR) continue;
          return err::kDiskMedia;
        }
        if (n == 0) return 0;
        if (!WriteAllTo(out, std::string_view(buffer.data(), static_cast<std::size_t>(n))))
          return ErrorFromErrno(errno, err::kDeviceIo);
      }
    });
  }
  // Reached on success and on failure alike, including a target name that does not resolve.
  close(in);
  return rc;
}

int DosFiles::ReplaceFile(std::string_view dosName, std::string_view contents) const {
  if (int rc = Fault(FileCall::kReplace, dosName)) return rc;
  std::string target;
  if (int rc = Resolve(dosName, target)) return rc;
  return WriteBeside(target, [contents](int out) {
    return WriteAllTo(out, contents) ? 0 : ErrorFromErrno(errno, err::kDeviceIo);
  });
}

// ---------------------------------------------------------------- TextReader

namespace {
constexpr std::size_t kReadBlock = 16 * 1024;
}  // namespace

TextReader::~TextReader() { Close(); }

int TextReader::Open(const DosFiles& files, std::string_view dosName, std::int64_t readLimit) {
  // Drops the former file and its position, so one reader can serve several files in turn.
  Close();
  faults_ = files.Faults();
  name_.assign(dosName);
  openError_ = files.Fault(FileCall::kOpenRead, dosName);
  if (openError_ == 0) openError_ = OpenForReading(files, dosName, fd_);
  // The error stays in openError_, and ReadLine returns it for as long as no other file is opened.
  if (openError_ != 0) return openError_;
  // Allocated at the first successful open and kept through Close for the next file.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kReadBlock);
  // A negative limit counts as 0, which makes the first read report the end of input.
  left_ = readLimit < 0 ? 0 : readLimit;
  return 0;
}

// Returns 0 when at least one unread byte lies between pos_ and end_, reading a new block if the
// old one is used up. Callers may therefore use the buffer without testing for emptiness.
int TextReader::Fill() {
  if (pos_ < end_) return 0;
  if (ended_) return err::kInputPastEnd;
  if (left_ <= 0) {
    ended_ = true;
    return err::kInputPastEnd;
  }
  // The limit holds across blocks: with 20000 bytes allowed, the first request is for 16384 and,
  // if that is filled, the next for 3616.
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kReadBlock, left_));
  ssize_t n;
  do {
    n = read(fd_, buffer_.get(), want);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // An error ends the input as well: it is reported once, and later calls give kInputPastEnd.
    ended_ = true;
    return n < 0 ? err::kDiskMedia : err::kInputPastEnd;
  }
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  left_ -= n;
  return 0;
}

int TextReader::SkipRestOfLine() {
  // Cleared before reading, so an error or the end of the file does not leave the reader skipping
  // forever.
  inLongLine_ = false;
  for (;;) {
    if (int rc = Fill()) return rc;
    const char* at = buffer_.get() + pos_;
    if (const void* lf = std::memchr(at, '\n', end_ - pos_)) {
      pos_ += static_cast<std::size_t>(static_cast<const char*>(lf) - at) + 1;
      return 0;
    }
    pos_ = end_;
  }
}

// Returns a line without its line end, joined across blocks if need be. A line over kLineLimit is
// cut there, and its remainder is skipped by the next ReadLine or AtEnd, so it does not turn up as
// a line of its own.
int TextReader::ReadLine(std::string& line) {
  line.clear();
  if (fd_ < 0) return openError_ ? openError_ : err::kInputPastEnd;
  if (faults_)
    if (int rc = faults_->Fault(FileCall::kReadLine, name_)) return rc;
  if (inLongLine_)
    if (int rc = SkipRestOfLine()) return rc;
  // The end of the file is an error here, before a byte of the line was read; further down it just
  // finishes the last line.
  if (int rc = Fill()) return rc;
  for (;;) {
    const char* at = buffer_.get() + pos_;
    const std::size_t available = end_ - pos_;
    const void* lf = std::memchr(at, '\n', available);
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - at) : available;
    // One byte over the limit, for the CR of a CR LF that ends a full line.
    const std::size_t room = kLineLimit + 1 - line.size();
    // room is at least 1, because a line that outgrew the limit has already been returned.
    line.append(at, std::min(take, room));
    if (lf) {
      // Passes the whole line and its LF, even when part of the text did not fit.
      pos_ += take + 1;
      // Only the CR of a CR LF pair is a line end; a lone CR is text.
      if (take <= room && !line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > kLineLimit) line.resize(kLineLimit);
      return 0;
    }
    pos_ = end_;
    // Should the extra byte be the CR of a CR LF split between two blocks, the line is still
    // whole, and the next call skips just the LF.
    if (line.size() > kLineLimit) {
      line.resize(kLineLimit);
      inLongLine_ = true;
      return 0;
    }
    const int rc = Fill();
    if (rc == err::kInputPastEnd) return 0;  // a last line without line end
    if (rc != 0) {
      // Half a line is not handed out along with a read error.
      line.clear();
      return rc;
    }
  }
}

// Has to look ahead and may read a block, but leaves the next line unread. A read error counts as
// the end too.
bool TextReader::AtEnd() {
  if (fd_ < 0) return true;
  if (inLongLine_ && SkipRestOfLine() != 0) return true;
  return Fill() != 0;
}

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pos_ = end_ = 0;
  left_ = 0;
  ended_ = false;
  inLongLine_ = false;
}

// ------------------------------------------------------------------- RawFile

RawFile::~RawFile() { Close(); }

int RawFile::Open(const DosFiles& files, std::string_view dosName) {
  Close();
  faults_ = files.Faults();
  name_.assign(dosName);
  openError_ = files.Fault(FileCall::kOpenRead, dosName);
  if (openError_ == 0) openError_ = OpenForReading(files, dosName, fd_);
  return openError_;
}

// Asks the host each time, so a file that has grown since Open shows its new length.
int RawFile::Length(std::int64_t& length) const {
  length = 0;
  if (fd_ < 0) return openError_ ? openError_ : err::kPathFileAccess;
  if (faults_)
    if (int rc = faults_->Fault(FileCall::kLength, name_)) return rc;
  struct stat st;
  if (fstat(fd_, &st) != 0) return err::kDiskMedia;
  length = static_cast<std::int64_t>(st.st_size);
  return 0;
}

int RawFile::ReadAt(std::int64_t offset, std::size_t count, std::string& bytes) const {
  bytes.clear();
  if (fd_ < 0) return openError_ ? openError_ : err::kPathFileAccess;
  // Never reserve more than the file can give; small reads (the usual
  // blocks and pages) skip the look-up, which would cost as much as the read.
  struct stat st;
  // Above 1 MiB the count is cut to what is left: 2 MiB asked at offset 1000000 of a 1500000-byte
  // file reserves 500000 bytes.
  if (count > (std::size_t{1} << 20) && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    const std::int64_t left = st.st_size > offset ? st.st_size - offset : 0;
    if (static_cast<std::uint64_t>(left) < count) count = static_cast<std::size_t>(left);
  }
  bytes.resize(count);
  std::size_t done = 0;
  const int rc = ReadInto(offset, bytes.data(), count, done);
  // Reading over the end of the file is a success with fewer bytes, or none; an error leaves bytes
  // empty.
  bytes.resize(rc == 0 ? done : 0);
  return rc;
}

int RawFile::ReadInto(std::int64_t offset, char* buffer, std::size_t size,
                      std::size_t& got) const {
  got = 0;
  if (fd_ < 0) return openError_ ? openError_ : err::kPathFileAccess;
  if (faults_)
    if (int rc = faults_->Fault(FileCall::kReadAt, name_)) return rc;
  if (offset < 0) return err::kDiskMedia;
  // pread may give less than asked, so the loop goes on until the buffer is full or the file ends.
  // It takes the offset as an argument and moves no file position, so reads do not depend on one
  // another.
  while (got < size) {
    const ssize_t n = pread(fd_, buffer + got, size - got,
                            static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      got = 0;
      return err::kDiskMedia;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

// Maps part of the file and cuts size to what the file holds. A null result with error 0 means
// there is no view: size is 0 at or past the end, and otherwise the range could not be mapped and
// ReadAt can be used. The view outlasts Close and has to be given back through Unview.
const char* RawFile::View(std::int64_t offset, std::size_t& size, int& error) const {
  error = 0;
  if (fd_ < 0) {
    error = openError_ ? openError_ : err::kPathFileAccess;
    return nullptr;
  }
  if (faults_)
    if ((error = faults_->Fault(FileCall::kReadAt, name_)) != 0) return nullptr;
  struct stat st;
  const long page = sysconf(_SC_PAGESIZE);
  // mmap takes offsets at page boundaries; other offsets get no view and no error.
  if (offset < 0 || page <= 0 || offset % page != 0 || fstat(fd_, &st) != 0 ||
      !S_ISREG(st.st_mode))
    return nullptr;
  if (offset >= st.st_size) {
    size = 0;
    return nullptr;
  }
  // Touching a mapped page that lies wholly beyond the end of the file would stop the program with
  // SIGBUS.
  size = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size),
                                                         st.st_size - offset));
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_,
                    static_cast<off_t>(offset));
  return view == MAP_FAILED ? nullptr : static_cast<const char*>(view);
}

// Takes the size as View returned it, not as it was asked for; a null view is accepted.
void RawFile::Unview(const char* view, std::size_t size, std::int64_t) {
  if (view != nullptr) munmap(const_cast<char*>(view), size);
}

void RawFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::~TextWriter() { Close(); }

// Empties an existing file at once, so unlike ReplaceFile it does not keep the old contents if
// writing fails later.
int TextWriter::Create(const DosFiles& files, std::string_view dosName) {
  Close();
  faults_ = files.Faults();
  name_.assign(dosName);
  error_ = files.Fault(FileCall::kCreate, dosName);
  if (error_ != 0) return error_;
  std::string path;
  if (int rc = files.Resolve(dosName, path)) return error_ = rc;
  int fd;
  // Without waiting: a FIFO with no reader must not hold the program.
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int e = errno;
    // The name was resolved, so a missing entry is a missing directory.
    return error_ = (e == ENOENT ? err::kPathNotFound : ErrorFromErrno(e, err::kPathFileAccess));
  }
  struct stat st;
  // O_NONBLOCK was wanted for the open alone and is taken off again once the file proves to be a
  // regular one.
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return error_ = err::kPathFileAccess;
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = ErrorFromErrno(errno, err::kTooManyFiles);
    // fdopen takes over the descriptor when it succeeds; after a failure it is still ours to
    // close.
    close(fd);
  }
  return error_;
}

// The first error sticks: later calls return it and write nothing, so a caller can write many
// lines and test once. Text is buffered, so a full disk may not show until Close.
int TextWriter::Write(std::string_view text) {
  if (error_) return error_;
  if (!file_) return err::kPathFileAccess;
  if (faults_)
    if (int rc = faults_->Fault(FileCall::kWrite, name_)) return error_ = rc;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    error_ = ErrorFromErrno(errno, err::kDeviceIo);
  return error_;
}

int TextWriter::WriteLine(std::string_view text) {
  if (int rc = Write(text)) return rc;
  return Write("\r\n");
}

// Returns the first error of the whole run of writes, and returns it again if called twice, as
// error_ outlives the file.
int TextWriter::Close() {
  if (file_) {
    if (faults_ && !error_) error_ = faults_->Fault(FileCall::kClose, name_);
    // With errno at 0, a failure that sets no cause falls back to kDeviceIo instead of picking up
    // an old one.
    errno = 0;
    if (std::fflush(file_) != 0 && !error_) error_ = ErrorFromErrno(errno, err::kDeviceIo);
    if (std::fclose(file_) != 0 && !error_) error_ = ErrorFromErrno(errno, err::kDeviceIo);
    file_ = nullptr;
  }
  return error_;
}

}  // namespace orbidex
