// DOS file names on a Linux file system. The system addresses its files by
// DOS names (HOLIDAYS.DAT, C:\ORBIDEX\DOVOZIRI.EXE, *.NAT); this layer finds
// the host files they mean and reports failures as the system's error
// numbers (platform/errors.h). Every call returns 0 or an error number.
// Data files are regular files only: a FIFO, device or socket under a data
// file's name is refused by every open and every save (host_files.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex {

struct DirEntry {
  std::string name;  // the 8.3 name, upper-cased: "SMITH.NAT", "OLD.NAT"
  bool directory = false;
};

// True when an 8.3 name matches a DOS pattern with "*" and "?", base and
// extension compared separately and case-insensitively; "*.*" also matches
// a name without extension. As in DOS, "*" fills the rest of its part (what
// follows it there is ignored), "?" also matches nothing at the end of a
// part, and a pattern without "." matches only names without extension.
bool DosNameMatches(std::string_view pattern, std::string_view name);

// The same rules for a name DOS could not hold, as other tools' archives
// have them (a base longer than eight characters, a longer extension): a
// part longer than DOS allows is compared over its whole length, so "*.*"
// matches "VERYLONGNAME.NAT" while "SMITH.*" does not match
// "SMITHSONIAN.B07". For an 8.3 name it is DosNameMatches.
bool WideNameMatches(std::string_view pattern, std::string_view name);

// The calls of the file layer that a test can make fail through FileFaults.
enum class FileCall {
  kList,      // DosFiles::List
  kDelete,    // DosFiles::Delete
  kRename,    // DosFiles::Rename
  kCopy,      // DosFiles::Copy
  kReplace,   // DosFiles::ReplaceFile
  kOpenRead,  // TextReader::Open, RawFile::Open
  kReadLine,  // TextReader::ReadLine
  kLength,    // RawFile::Length
  kReadAt,    // RawFile::ReadAt
  kCreate,    // TextWriter::Create
  kWrite,     // TextWriter::Write and WriteLine
  kClose,     // TextWriter::Close
};

// A seam for tests, so the failure paths of the code above the file layer
// can be driven without a failing disk. A DosFiles given a FileFaults asks
// it at the start of each call listed in FileCall, and so do the readers and
// writers opened through that DosFiles. An answer of 0 lets the call go on
// unchanged; any other answer is the error number the call then returns,
// without touching the host:
// - an open or create that fails leaves its object failed, so its later
//   calls return the same error (as a real failed open does);
// - a failed ReadLine or ReadAt reads nothing and leaves the position
//   where it was; a failed Length gives 0;
// - a failed Write or Close of a TextWriter is its first error, returned by
//   every later call (Close still closes the file);
// - a failed List gives no entries; a failed Delete, Rename, Copy or
//   ReplaceFile leaves every file as it was (a full disk during a save).
// Without one (as in the programs) every call behaves exactly as described
// at the call. The hook is not owned: it must outlive the DosFiles and every
// reader or writer opened through it.
class FileFaults {
 public:
  virtual ~FileFaults() = default;
  // dosName: the name the call was given, or for a read or write the name
  // its reader or writer was opened with.
  virtual int Fault(FileCall call, std::string_view dosName) = 0;
};

class DosFiles {
 public:
  // currentDirectory is a host path; names without a leading separator or
  // drive are relative to it.
  explicit DosFiles(std::string currentDirectory);

  const std::string& CurrentDirectory() const { return current_; }

  // Tests only: the hook asked before each call (nullptr: none).
  void SetFaults(FileFaults* faults) { faults_ = faults; }
  FileFaults* Faults() const { return faults_; }
  // 0, or the error the hook gives for this call.
  int Fault(FileCall call, std::string_view dosName) const {
    return faults_ ? faults_->Fault(call, dosName) : 0;
  }

  // The host path a DOS name stands for. "\" and "/" both separate
  // components, a drive "X:" means the host root, each component matches a
  // host entry case-insensitively (an exact match wins), and a component that
  // does not exist keeps the spelling the system wrote. Fails with 76 when a
  // directory on the way is missing, 64 for an empty or unusable name.
  int Resolve(std::string_view dosName, std::string& hostPath) const;

  // The entries of a directory whose host names are 8.3 names by the rule
  // every program shares (IsDos83Name: DOS name characters, no device
  // names) and match the pattern (which may carry a directory), in host
  // order, at most limit of them (entries is cleared first). Dot files are hidden; other
  // host files (devices, FIFOs, broken links) are not listed. A pattern that
  // is only a directory ("SUB\") lists all of it. Returns 0 when anything
  // matched, also when the limit cut the listing; fails with 53 when nothing
  // matches, 76 when the directory is missing.
  int List(std::string_view pattern, std::vector<DirEntry>& entries,
           std::size_t limit = SIZE_MAX) const;

  bool Exists(std::string_view dosName) const;
  bool IsDirectory(std::string_view dosName) const;
  int Delete(std::string_view dosName) const;
  // Renames, replacing an existing target.
  int Rename(std::string_view from, std::string_view to) const;
  // Copies a regular file byte for byte, replacing the target as
  // ReplaceFile does.
  int Copy(std::string_view from, std::string_view to) const;
  // Writes contents to a temporary file beside the target and renames it over
  // the target, so a failed write never leaves a truncated file; the file is
  // synced before the rename and its directory after, so a crash leaves the
  // old contents or the new ones under the name. The target
  // keeps its permission bits; a symbolic link keeps pointing at the file.
  // Only a regular file is replaced: a directory, device, FIFO or socket at
  // the name (or at the end of a link) fails with 75 and stays as it was.
  int ReplaceFile(std::string_view dosName, std::string_view contents) const;

 private:
  std::string current_;
  FileFaults* faults_ = nullptr;
};

// errno of a failed host call as the system's error number.
int ErrorFromErrno(int hostErrno, int fallback);

// A text file read line by line. Lines end in CR LF or a bare LF; the last
// line may have no line end; a CR not followed by LF is part of the line. A
// reader whose open failed fails every read with the same error; one never
// opened or closed reads as at its end (62).
class TextReader {
 public:
  // A longer line is cut here and the rest of it skipped, so no file can
  // make a line take more memory than this.
  static constexpr std::size_t kLineLimit = 64 * 1024;
  static constexpr std::int64_t kWholeFile = INT64_MAX;

  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a regular file; 75 for anything else. At most readLimit bytes are
  // read: the file reads as if it ended there, for files that a reader
  // knows to be small.
  int Open(const DosFiles& files, std::string_view dosName, std::int64_t readLimit = kWholeFile);
  // The next line without its line end, at most kLineLimit bytes; 62 at the
  // end of the file. A failing read is 72, and the reader is at its end
  // after it, so a loop that goes on after an error still ends.
  int ReadLine(std::string& line);
  bool AtEnd();
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

 private:
  // 0 with bytes between pos_ and end_, 62 at the end, 72 on a failing read.
  int Fill();
  int SkipRestOfLine();

  int fd_ = -1;
  int openError_ = 0;
  FileFaults* faults_ = nullptr;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::int64_t left_ = 0;  // bytes the read limit still allows
  bool ended_ = false;
  // The line handed out last was cut: its rest is skipped before the next
  // read, and only then, so reading just a first line never reads on.
  bool inLongLine_ = false;
};

// A regular file read as raw bytes with positioning.
class RawFile {
 public:
  RawFile() = default;
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  int Open(const DosFiles& files, std::string_view dosName);
  int Length(std::int64_t& length) const;
  // Reads up to count bytes from a 0-based offset; fewer at the end, none
  // at or past it. A failing read is 72.
  int ReadAt(std::int64_t offset, std::size_t count, std::string& bytes) const;
  // The same into a caller's buffer, which is neither cleared nor grown:
  // a scan over a large file reuses one buffer. got tells how many came.
  int ReadInto(std::int64_t offset, char* buffer, std::size_t size, std::size_t& got) const;
  // Bytes [offset, offset + size) of a regular file seen in place, for a
  // scan over a large file that needs no copy: size is cut at the end of
  // the file; nullptr where the file cannot be mapped (read it instead).
  // The view holds until Unview.
  const char* View(std::int64_t offset, std::size_t& size, int& error) const;
  static void Unview(const char* view, std::size_t size, std::int64_t offset);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
  int openError_ = 0;
  FileFaults* faults_ = nullptr;
  std::string name_;
};

// A text file written from the start (created or truncated). Line ends are
// written as CR LF. After the first error every call returns it, Close too.
// Only a regular file is written: anything else at the name fails with 75.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  int Create(const DosFiles& files, std::string_view dosName);
  int Write(std::string_view text);
  int WriteLine(std::string_view text);
  int Close();

 private:
  std::FILE* file_ = nullptr;
  int error_ = 0;
  FileFaults* faults_ = nullptr;
  std::string name_;
};

}  // namespace orbidex
