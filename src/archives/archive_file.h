// What our own archive writers (LZH, ZOO) share: reading an archive in
// place, little-endian fields, the files to add, and a file rewritten
// through a temporary file beside it that replaces the old one only once it
// is complete, so that a failure leaves what was there before.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex {

struct ArchiveInput {
  std::string memberName;  // the name to store, "SMITH.B07"
  std::string hostPath;    // the file whose bytes it holds
};

// Reads count bytes at an offset into bytes; fewer only at the end. False
// when the read itself fails.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t count, std::string& bytes)>;
ReadAt ReadFromBytes(std::string_view bytes);
ReadAt ReadFromFd(int fd);

std::uint16_t Le16(std::string_view bytes, std::size_t at);
std::uint32_t Le32(std::string_view bytes, std::size_t at);
void PutLe16(std::string& out, std::uint32_t value);
void PutLe32(std::string& out, std::uint32_t value);
void SetLe16(std::string& bytes, std::size_t at, std::uint32_t value);
void SetLe32(std::string& bytes, std::size_t at, std::uint32_t value);

// Member names compare ignoring the case of ASCII letters.
bool SameMemberName(std::string_view a, std::string_view b);
// True when an input of that name replaces the member.
bool ReplacedByInput(std::string_view memberName, const std::vector<ArchiveInput>& inputs);
// True when the same name is given again after input i: the last one counts.
bool GivenAgainLater(const std::vector<ArchiveInput>& inputs, std::size_t i);

// A descriptor closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  void reset(int fd);
  int release();

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes);
// Writes bytes at an offset of fd, leaving its file position as it was.
bool PWriteAll(int fd, std::string_view bytes, std::uint64_t at);
// Copies length bytes at offset of in to out, at out's file position. 75
// when in ends first.
int CopyRange(int in, std::uint64_t offset, std::uint64_t length, int out);

// Ranges of one file copied to another one after the other, at the other's
// file position; a range that follows on the one before it in the old file
// goes over in the same copy. A patch is bytes written over what a copy
// put there, once it is there. Every few megabytes copied the disk is set
// to work on them, so that the sync at the end has little left to wait
// for. Flush before writing anything else to out.
class RangeCopier {
 public:
  RangeCopier(int in, int out) : in_(in), out_(out) {}
  int Copy(std::uint64_t offset, std::uint64_t length);
  // Patches come in the order of their places in out.
  void Patch(std::uint64_t at, std::string bytes);
  int Flush();

 private:
  int WritePatches(std::uint64_t upTo);
  void StartWriting(std::uint64_t upTo);

  int in_, out_;
  std::uint64_t offset_ = 0, length_ = 0;
  std::deque<std::pair<std::uint64_t, std::string>> patches_;
  std::uint64_t started_ = 0;  // out's bytes before this are on their way to disk
};

// A file to be added, open, with what the member headers need.
struct InputFile {
  FileHandle fd;
  std::uint32_t size = 0;
  std::uint16_t crc = 0;  // CRC-16 of the bytes
  std::time_t mtime = 0;
};
// Opens the file and reads it once for its CRC, keeping its bytes in bytes
// when given. 53 when it is missing, 75 for a directory, a file of 4 GiB or
// more, or one that shrinks meanwhile.
int OpenInputFile(const std::string& hostPath, InputFile& file, std::string* bytes = nullptr);
// 0 when every input can be read, else the error of the first that cannot.
int CheckInputsReadable(const std::vector<ArchiveInput>& inputs);

// The archive as it was: open for reading when it exists.
struct OldArchive {
  std::string path;  // where the new archive goes: a link followed to its file
  FileHandle fd;
  bool exists = false;
  std::uint64_t size = 0;
  mode_t mode = 0;  // its permissions, or those of a new file
};
// 0 also when there is no archive yet; 75 for anything but a regular file.
int OpenOldArchive(const std::string& path, OldArchive& old);

// Writes tail over the old archive from at on, where nothing the archive
// holds lies any more, in two steps: all of tail but the commit bytes
// (commitLength of them from commitAt), then, once that is on disk, the
// commit bytes, which are what makes readers see the rest. Until they are
// written the archive reads as it was; a failure puts back the bytes that
// were there and the old size. Only the data and the size are synced, not
// the file's times. beforeCommit (tests) runs between the steps.
int WriteInPlace(const OldArchive& old, std::uint64_t at, std::string_view tail,
                 std::size_t commitAt, std::size_t commitLength,
                 const std::function<void()>& beforeCommit);

// The permissions a new file gets under the current umask.
mode_t NewFileMode();

// A new file written beside target and renamed over it by Commit; removed
// when it goes uncommitted.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // 0, or 76 when the directory is missing, others as the host reports.
  int Open(const std::string& target);
  int fd() const { return fd_.get(); }
  // Gives the file its mode, writes it to disk, renames it over the target
  // and writes the directory to disk.
  int Commit(mode_t mode);

 private:
  FileHandle fd_;
  std::string target_;
  std::string temp_;
};

}  // namespace orbidex
