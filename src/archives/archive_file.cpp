/*
 * Reads input files and old archives, and puts changed archives on disk either by writing over the
 * end of the old file or by filling a temporary file that is renamed over it. OpenInputFile and
 * OpenOldArchive leave their descriptors open in the structures they fill, so later copies read
 * from the same open files. RangeCopier joins neighbouring ranges before copying them and lays its
 * patches over the output afterwards; it needs a Flush after the last Copy. Functions returning
 * int give 0 or an error code, while the bool read and write helpers leave the cause in errno for
 * their caller.
 */
#include "archives/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "archives/crc16.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/host_files.h"
#include "platform/temporary_names.h"

namespace orbidex {

namespace {

constexpr std::size_t kBlock = 1 << 16;
// How much is copied before the disk is set to write it.
constexpr std::uint64_t kWriteBehind = 4 << 20;

// The end of the file is no failure: the result is true and bytes is cut to what was there, so
// callers that need the full count must compare sizes. pread leaves the descriptor's position
// alone.
bool PRead(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

// Changes ASCII letters alone, whatever the locale; bytes above 127 stay as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The function returned holds a view and no copy, so the bytes must outlive it.
ReadAt ReadFromBytes(std::string_view bytes) {
  return [bytes](std::uint64_t offset, std::size_t count, std::string& out) {
    // substr throws for an offset past the end; this gives an empty result instead, as a read past
    // the end of a file does.
    out.assign(offset < bytes.size() ? bytes.substr(static_cast<std::size_t>(offset), count)
                                     : std::string_view());
    return true;
  };
}

// The descriptor is borrowed: it must stay open as long as the function is used, and is not closed
// here.
ReadAt ReadFromFd(int fd) {
  return [fd](std::uint64_t offset, std::size_t count, std::string& out) {
    return PRead(fd, offset, count, out);
  };
}

// Going through unsigned char keeps a byte such as 0x92 from turning negative and filling the high
// bits: 0x34 0x92 gives 0x9234. There is no bounds check, so at + 1 must lie inside b.
std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) |
         (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}

void PutLe16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// Writes over bytes that are already there, so b must reach at least to at + 2; PutLe16 is the one
// that appends.
void SetLe16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void SetLe32(std::string& b, std::size_t at, std::uint32_t v) {
  SetLe16(b, at, v & 0xFFFF);
  SetLe16(b, at + 2, v >> 16);
}

bool SameMemberName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool ReplacedByInput(std::string_view memberName, const std::vector<ArchiveInput>& inputs) {
  for (const auto& input : inputs)
    if (SameMemberName(memberName, input.memberName)) return true;
  return false;
}

// True for all but the last of several inputs with the same name. For A, B, a it is true at 0 and
// false at 1 and 2, so skipping the true ones keeps the last given.
bool GivenAgainLater(const std::vector<ArchiveInput>& inputs, std::size_t i) {
  for (std::size_t j = i + 1; j < inputs.size(); ++j)
    if (SameMemberName(inputs[i].memberName, inputs[j].memberName)) return true;
  return false;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) close(fd_);
}

// Closes the old descriptor first, so fd must not be the one already held; reset(-1) just closes.
void FileHandle::reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

// The caller must close the descriptor from here on; the destructor no longer will.
int FileHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) { return WriteAllTo(fd, bytes); }

// Writes at a given place without moving the file position, which lets RangeCopier patch earlier
// bytes while its copies go on at the end.
bool PWriteAll(int fd, std::string_view bytes, std::uint64_t at) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Reads from the given offset but writes at the current position of out, which moves on with the
// copy.
int CopyRange(int in, std::uint64_t offset, std::uint64_t length, int out) {
  // The kernel copies without the bytes passing through here, or shares
  // the blocks on file systems that can; between files it cannot copy
  // (another file system on an older kernel), they go through a buffer.
  while (length > 0) {
    auto from = static_cast<loff_t>(offset);
    const ssize_t n = copy_file_range(in, &from, out, nullptr, static_cast<std::size_t>(length), 0);
    // No bytes while some are still wanted means the source ended before the range did.
    if (n == 0) return err::kPathFileAccess;
    if (n < 0) {
      if (errno == EINTR) continue;
      // The buffered loop takes over where the kernel stopped, since offset and length already
      // count what was copied. A real disk fault shows up again there and is reported then.
      break;
    }
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::uint64_t>(n);
  }
  std::string block;
  while (length > 0) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlock));
    if (!PRead(in, offset, count, block)) return ErrorFromErrno(errno, err::kDiskMedia);
    if (block.size() < count) return err::kPathFileAccess;
    if (!WriteAll(out, block)) return ErrorFromErrno(errno, err::kDeviceIo);
    offset += count;
    length -= count;
  }
  return 0;
}

// Mostly just notes the range. Copy(0, 100) and then Copy(100, 50) become one range of 150 bytes;
// a following Copy(200, 10) does not adjoin, so the 150 are copied first. An error returned here
// therefore belongs to an earlier range.
int RangeCopier::Copy(std::uint64_t offset, std::uint64_t length) {
  if (length == 0) return 0;
  if (length_ > 0 && offset_ + length_ == offset) {
    length_ += length;
    return 0;
  }
  if (int rc = Flush()) return rc;
  offset_ = offset;
  length_ = length;
  return 0;
}

// The place counts from the start of the output file. Patches must come in ascending order,
// because WritePatches looks no further than the first in the queue.
void RangeCopier::Patch(std::uint64_t at, std::string bytes) {
  patches_.emplace_back(at, std::move(bytes));
}

// Copies the waiting range in steps of 4 MiB, so 10 MiB go as 4, 4 and 2. After each step, end is
// the output's new length, against which patches are judged. The last call also writes patches due
// when no range was waiting.
int RangeCopier::Flush() {
  const off_t here = lseek(out_, 0, SEEK_CUR);
  std::uint64_t end = here < 0 ? 0 : static_cast<std::uint64_t>(here);
  while (length_ > 0) {
    const std::uint64_t count = std::min(length_, kWriteBehind);
    if (int rc = CopyRange(in_, offset_, count, out_)) return rc;
    offset_ += count;
    length_ -= count;
    end += count;
    if (int rc = WritePatches(end)) return rc;
    StartWriting(end);
  }
  return WritePatches(end);
}

// A patch waits until the copy has passed its last byte: 4 bytes at 100 need upTo to be 104.
// Written sooner, they would be covered again by the copy.
int RangeCopier::WritePatches(std::uint64_t upTo) {
  for (; !patches_.empty() && patches_.front().first + patches_.front().second.size() <= upTo;
       patches_.pop_front())
    if (!PWriteAll(out_, patches_.front().second, patches_.front().first))
      return ErrorFromErrno(errno, err::kDeviceIo);
  return 0;
}

void RangeCopier::StartWriting(std::uint64_t upTo) {
  // Bytes a patch is still to go over would only be written twice.
  if (!patches_.empty()) upTo = std::min(upTo, patches_.front().first);
  // With 4194304 bytes copied and a 4-byte patch waiting at 4194302, writing starts for the bytes
  // before 4194302 and the rest waits for a later call.
  if (upTo <= started_) return;
  // The sync at the end reports what goes wrong here.
  sync_file_range(out_, static_cast<off_t>(started_), static_cast<off_t>(upTo - started_),
                  SYNC_FILE_RANGE_WRITE);
  started_ = upTo;
}

int OpenInputFile(const std::string& hostPath, InputFile& file, std::string* bytes) {
  int fd = -1;
  if (int rc = OpenRegularFile(hostPath, fd)) return rc;
  file.fd.reset(fd);
  struct stat st;
  if (fstat(file.fd.get(), &st) != 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  // Sizes are kept in 32 bits: 4294967295 bytes still pass, one more is refused.
  if (static_cast<std::uint64_t>(st.st_size) > UINT32_MAX) return err::kPathFileAccess;
  file.size = static_cast<std::uint32_t>(st.st_size);
  file.mtime = st.st_mtime < 0 ? 0 : st.st_mtime;

  // The headers carry the data's CRC, so the file is read twice.
  file.crc = 0;
  if (bytes) bytes->clear();
  std::string block;
  // Advances by what was really read, so a short block is made up by the next. Bytes added after
  // the size was taken are left out.
  for (std::uint64_t at = 0; at < file.size; at += block.size()) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(file.size - at, kBlock));
    if (!PRead(file.fd.get(), at, count, block)) return ErrorFromErrno(errno, err::kDiskMedia);
    if (block.empty()) return err::kPathFileAccess;  // shrank while being read
    file.crc = Crc16(block, file.crc);
    if (bytes) bytes->append(block);
  }
  return 0;
}

int CheckInputsReadable(const std::vector<ArchiveInput>& inputs) {
  for (const auto& input : inputs)
    if (access(input.hostPath.c_str(), R_OK) != 0) return ErrorFromErrno(errno, err::kFileNotFound);
  return 0;
}

int OpenOldArchive(const std::string& path, OldArchive& old) {
  // A link to the archive stays a link; a FIFO, device or directory is no
  // archive.
  old.path = path;
  if (int rc = ReplaceTarget(old.path, old.exists, old.mode)) return rc;
  old.size = 0;
  // A missing archive is no error: it counts as empty, has no descriptor and gets the mode of a
  // new file.
  if (!old.exists) {
    old.mode = NewFileMode();
    return 0;
  }
  int fd = -1;
  if (int rc = OpenRegularFile(old.path, fd)) return rc;
  old.fd.reset(fd);
  struct stat st;
  if (fstat(old.fd.get(), &st) != 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  old.size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

// Replaces what follows at with tail in two steps. With at 1000, commitAt 200 and commitLength 22,
// everything but bytes 1200 to 1221 is written and synced first, then those 22. The commit bytes
// so never reach the disk ahead of the data they go with. They must lie inside tail, and at must
// not be past old.size.
int WriteInPlace(const OldArchive& old, std::uint64_t at, std::string_view tail,
                 std::size_t commitAt, std::size_t commitLength,
                 const std::function<void()>& beforeCommit) {
  // The whole old end is held in memory before anything is written, as the failure path puts it
  // back.
  std::string was;
  if (!ReadFromFd(old.fd.get())(at, static_cast<std::size_t>(old.size - at), was))
    return ErrorFromErrno(errno, err::kDiskMedia);
  FileHandle fd(open(old.path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  const std::size_t rest = commitAt + commitLength;
  int rc = 0;
  if (!PWriteAll(fd.get(), tail.substr(0, commitAt), at) ||
      !PWriteAll(fd.get(), tail.substr(rest), at + rest) || fdatasync(fd.get()) != 0) {
    rc = ErrorFromErrno(errno, err::kDeviceIo);
  } else {
    // Runs when all but the commit bytes is on disk, and not at all if that failed.
    if (beforeCommit) beforeCommit();
    if (!PWriteAll(fd.get(), tail.substr(commitAt, commitLength), at + commitAt) ||
        fdatasync(fd.get()) != 0)
      rc = ErrorFromErrno(errno, err::kDeviceIo);
  }
  if (rc != 0) {
    // The commit bytes may have reached the file; what was there says
    // again where the archive ends.
    PWriteAll(fd.get(), was, at);
    // Cuts off what tail added beyond the old end. The result stays the first error, whether or
    // not the restoring works.
    if (ftruncate(fd.get(), static_cast<off_t>(old.size)) == 0) fdatasync(fd.get());
  }
  return rc;
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// An open descriptor means Commit was never reached, so the temporary file is dropped and the
// target stays untouched.
ReplacementFile::~ReplacementFile() {
  if (fd_.get() >= 0) {
    fd_.reset(-1);
    unlink(temp_.c_str());
  }
}

int ReplacementFile::Open(const std::string& target) {
  target_ = target;
  const auto slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The temporary file lies in the target's own directory because rename cannot cross file
  // systems.
  temp_ = BesideTemplate(dir, base);
  // mkostemp writes the name it chose into temp_, which Commit and the destructor then use.
  fd_.reset(mkostemp(temp_.data(), O_CLOEXEC));
  if (fd_.get() < 0)
    return errno == ENOENT ? err::kPathNotFound : ErrorFromErrno(errno, err::kPathFileAccess);
  return 0;
}

// The data is synced before the rename, so the target's name leads to the old file or to the
// complete new one, even after a crash.
int ReplacementFile::Commit(mode_t mode) {
  int rc = 0;
  if (fchmod(fd_.get(), mode) != 0) rc = ErrorFromErrno(errno, err::kPathFileAccess);
  if (rc == 0 && fsync(fd_.get()) != 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  // Closes even after a failure, but keeps the earlier error. From here the destructor sees no
  // descriptor, so the temporary file has to be removed below.
  if (close(fd_.release()) != 0 && rc == 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  if (rc == 0 && rename(temp_.c_str(), target_.c_str()) != 0)
    rc = ErrorFromErrno(errno, err::kPathFileAccess);
  if (rc != 0) {
    unlink(temp_.c_str());
    return rc;
  }
  // The rename itself lasts once the directory is on disk.
  const auto slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  FileHandle dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Other errors are let pass, as some file systems cannot sync a directory. The target is already
  // replaced when this error is returned.
  if (dirFd.get() >= 0 && fsync(dirFd.get()) != 0 && errno == EIO) return err::kDeviceIo;
  return 0;
}

}  // namespace orbidex
