// DOS file names on a Linux file system. The system addresses its files by
// DOS names (HOLIDAYS.DAT, C:\ORBIDEX\DOVOZIRI.EXE, *.NAT); this layer finds
// the host files they mean and reports failures as the system's error
// numbers (platform/errors.h). Every call returns 0 or an error number.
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

class DosFiles {
 public:
  // currentDirectory is a host path; names without a leading separator or
  // drive are relative to it.
  explicit DosFiles(std::string currentDirectory);

  const std::string& CurrentDirectory() const { return current_; }

  // The host path a DOS name stands for. "\" and "/" both separate
  // components, a drive "X:" means the host root, each component matches a
  // host entry case-insensitively (an exact match wins), and a component that
  // does not exist keeps the spelling the system wrote. Fails with 76 when a
  // directory on the way is missing, 64 for an empty or unusable name.
  int Resolve(std::string_view dosName, std::string& hostPath) const;

  // The entries of a directory whose host names are valid 8.3 names and
  // match the pattern (which may carry a directory), in host order, at most
  // limit of them (entries is cleared first). Dot files are hidden; other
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
  // Copies a file byte for byte, replacing the target.
  int Copy(std::string_view from, std::string_view to) const;
  // Writes contents to a temporary file beside the target and renames it over
  // the target, so a failed write never leaves a truncated file. The target
  // keeps its permission bits; a symbolic link keeps pointing at the file.
  int ReplaceFile(std::string_view dosName, std::string_view contents) const;

 private:
  std::string current_;
};

// errno of a failed host call as the system's error number.
int ErrorFromErrno(int hostErrno, int fallback);

// A text file read line by line. Lines end in CR LF or a bare LF; the last
// line may have no line end; a CR not followed by LF is part of the line. A
// reader whose open failed fails every read with the same error; one never
// opened or closed reads as at its end (62).
class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  int Open(const DosFiles& files, std::string_view dosName);
  // The next line without its line end; 62 at the end of the file.
  int ReadLine(std::string& line);
  bool AtEnd();
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

 private:
  std::FILE* file_ = nullptr;
  int openError_ = 0;
};

// A file read as raw bytes with positioning.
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
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
  int openError_ = 0;
};

// A text file written from the start (created or truncated). Line ends are
// written as CR LF. After the first error every call returns it, Close too.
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
};

}  // namespace orbidex
