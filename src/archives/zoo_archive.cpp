#include "archives/zoo_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <optional>

#include "archives/crc16.h"
#include "archives/lzh_coder.h"
#include "archives/zoo_methods.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

// The archive header.
constexpr std::string_view kHeaderText("ZOO 2.10 Archive.\x1A", 18);
constexpr std::size_t kTagAt = 20, kStartAt = 24, kMajorAt = 32, kMinorAt = 33, kHeaderTypeAt = 34,
                      kArchiveCommentAt = 35, kArchiveCommentLengthAt = 39, kGenerationsAt = 41;
// The header's version is the one needed to change the archive, whatever
// its members need to be extracted: a zoo refuses to change an archive
// that asks for more.
constexpr int kHeaderMajor = 2, kHeaderMinor = 0;
// Written before each member's data, where zoo's repair tool looks for
// members.
constexpr std::string_view kDataMark("@)#(\0", 5);
// A header of the first format ends before its type byte.
constexpr std::size_t kOldHeaderSize = 34;

// A directory entry.
constexpr std::size_t kTypeAt = 4, kMethodAt = 5, kNextAt = 6, kOffsetAt = 10, kDateAt = 14,
                      kTimeAt = 16, kCrcAt = 18, kOriginalAt = 20, kPackedAt = 24,
                      kEntryMajorAt = 28, kEntryMinorAt = 29, kDeletedAt = 30, kCommentAt = 32,
                      kCommentLengthAt = 36, kShortNameAt = 38, kVarLengthAt = 51, kEntryCrcAt = 54,
                      kNameLengthAt = 56, kDirLengthAt = 57, kLongNameAt = 58;
constexpr std::size_t kShortNameSize = 13;
constexpr std::size_t kType1Size = 51;
constexpr std::size_t kType2Size = 56;  // without the variable part
// The smallest entry that can end the chain: tag, type, method, next.
constexpr std::size_t kEndMarkSize = 10;
// Appending in place keeps what it writes over, to put it back after a
// failure: the end entry and whatever no entry points at after it, up to
// this much.
constexpr std::uint64_t kMaxOverwritten = 1 << 20;

constexpr std::uint8_t kNoTimeZone = 127;
constexpr std::uint16_t kSystemUnix = 0;
// The long name field holds the name and its NUL in 255 bytes.
constexpr std::size_t kLongNameMax = 254;

std::uint8_t Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// A NUL-ended text in a field of its own width.
std::string FieldText(std::string_view field) {
  return std::string(field.substr(0, field.find('\0')));
}

std::string SlashedPath(std::string_view raw) {
  std::string out(raw);
  for (char& c : out)
    if (c == '\\' || static_cast<unsigned char>(c) == 0xFF) c = '/';
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// Reads the entry at pos. False in ok when it is damaged; nothing when it
// ends the chain.
std::optional<ZooMemberInfo> ReadEntry(const ReadAt& read, std::uint64_t pos, std::uint64_t size,
                                       std::uint64_t firstEntry, bool& ok) {
  ok = false;
  std::string e;
  if (!read(pos, kType2Size, e) || e.size() < kEndMarkSize || Le32(e, 0) != kZooTag)
    return std::nullopt;
  const std::uint32_t next = Le32(e, kNextAt);
  if (next == 0) {
    ok = true;
    return std::nullopt;
  }
  ZooMemberInfo m;
  m.type = Byte(e, kTypeAt);
  if (m.type != 1 && m.type != 2) return std::nullopt;
  std::size_t length = m.type == 1 ? kType1Size : kType2Size;
  if (e.size() < length) return std::nullopt;
  e.resize(length);
  if (m.type == 2) {
    length += Le16(e, kVarLengthAt);
    if (!read(pos, length, e) || e.size() < length) return std::nullopt;
  }
  m.method = Byte(e, kMethodAt);
  m.dataOffset = Le32(e, kOffsetAt);
  m.dosDate = Le16(e, kDateAt);
  m.dosTime = Le16(e, kTimeAt);
  m.dataCrc = Le16(e, kCrcAt);
  m.originalSize = Le32(e, kOriginalAt);
  m.packedSize = Le32(e, kPackedAt);
  m.major = Byte(e, kEntryMajorAt);
  m.minor = Byte(e, kEntryMinorAt);
  m.deleted = Byte(e, kDeletedAt) != 0;
  m.commentOffset = Le32(e, kCommentAt);
  m.commentLength = Le16(e, kCommentLengthAt);
  m.entryOffset = pos;
  m.nextEntry = next;
  m.entryLength = static_cast<std::uint32_t>(length);

  std::string name = FieldText(std::string_view(e).substr(kShortNameAt, kShortNameSize));
  std::string directory;
  if (m.type == 2 && length >= kLongNameAt) {
    const std::size_t nameLength = Byte(e, kNameLengthAt);
    const std::size_t dirLength = Byte(e, kDirLengthAt);
    if (kLongNameAt + nameLength + dirLength > length) return std::nullopt;
    const std::string longName = FieldText(std::string_view(e).substr(kLongNameAt, nameLength));
    if (!longName.empty()) name = longName;
    directory =
        SlashedPath(FieldText(std::string_view(e).substr(kLongNameAt + nameLength, dirLength)));
  }
  m.name = directory.empty() ? name : directory + "/" + name;

  // Everything the entry points at lies inside the archive, and the chain
  // only runs forward, so it ends.
  if (next < pos + length || next > size) return std::nullopt;
  if (m.packedSize > 0 && (m.dataOffset < firstEntry || m.dataOffset + m.packedSize > size))
    return std::nullopt;
  if (m.commentLength > 0 && m.commentOffset + m.commentLength > size) return std::nullopt;
  ok = true;
  return m;
}

// Where the archive being written has got to; ZOO positions are 32 bits.
struct Position {
  std::uint64_t at = 0;
  bool Fits(std::uint64_t more) const { return at + more <= UINT32_MAX; }
  std::uint32_t Value() const { return static_cast<std::uint32_t>(at); }
};

// Copies a kept member, its entry pointing at its new place. A member laid
// out as we lay them out (entry, data mark, data, comment) goes over whole,
// in one copy with its neighbours when they are too, and its new entry and
// mark are written over it afterwards.
int CopyMember(int in, const ZooMemberInfo& m, Position& pos, RangeCopier& copier, int out) {
  std::string entry;
  if (!ReadFromFd(in)(m.entryOffset, m.entryLength, entry) || entry.size() < m.entryLength)
    return err::kPathFileAccess;
  const std::uint64_t total =
      std::uint64_t{m.entryLength} + kDataMark.size() + m.packedSize + m.commentLength;
  if (!pos.Fits(total)) return err::kPathFileAccess;
  const std::uint64_t data = pos.at + m.entryLength + kDataMark.size();
  const std::uint64_t comment = data + m.packedSize;
  SetLe32(entry, kNextAt, static_cast<std::uint32_t>(pos.at + total));
  SetLe32(entry, kOffsetAt, static_cast<std::uint32_t>(data));
  SetLe32(entry, kCommentAt, m.commentLength > 0 ? static_cast<std::uint32_t>(comment) : 0u);
  if (m.type == 2) SetZooEntryCrc(entry);
  entry += kDataMark;
  const bool whole = m.dataOffset == m.entryOffset + m.entryLength + kDataMark.size() &&
                     (m.commentLength == 0 || m.commentOffset == m.dataOffset + m.packedSize) &&
                     m.entryOffset + total <= m.nextEntry;
  if (whole) {
    if (int rc = copier.Copy(m.entryOffset, total)) return rc;
    copier.Patch(pos.at, std::move(entry));
  } else {
    if (int rc = copier.Flush()) return rc;
    if (!WriteAll(out, entry)) return ErrorFromErrno(errno, err::kDeviceIo);
    if (int rc = copier.Copy(m.dataOffset, m.packedSize)) return rc;
    if (int rc = copier.Copy(m.commentOffset, m.commentLength)) return rc;
  }
  pos.at += total;
  return 0;
}

// Appends the member of an input to tail, which goes into the archive at
// pos.
int AppendStoredMember(const ArchiveInput& input, Position& pos, std::string& tail) {
  if (input.memberName.empty() || input.memberName.size() > kLongNameMax ||
      input.memberName.find('\0') != std::string::npos)
    return err::kBadFileName;
  InputFile in;
  std::string data;
  if (int rc = OpenInputFile(input.hostPath, in, &data)) return rc;
  ZooStoredMember m;
  m.name = input.memberName;
  m.size = in.size;
  std::string packed = LzhCompress(data, kLh5, LzhEnd::kEmptyBlock);
  if (!packed.empty() && packed.size() < data.size()) {
    m.method = 2;
    m.packedSize = static_cast<std::uint32_t>(packed.size());
    data = std::move(packed);
  }
  m.dataCrc = in.crc;
  m.dosDate = DosDate(in.mtime);
  m.dosTime = DosTime(in.mtime);
  const std::string probe = ZooStoredEntry(m);
  if (!pos.Fits(probe.size() + kDataMark.size() + std::uint64_t{data.size()}))
    return err::kPathFileAccess;
  m.dataOffset = static_cast<std::uint32_t>(pos.at + probe.size() + kDataMark.size());
  m.nextEntry = m.dataOffset + static_cast<std::uint32_t>(data.size());
  tail += ZooStoredEntry(m);
  tail += kDataMark;
  tail += data;
  pos.at = m.nextEntry;
  return 0;
}

// The new members of the inputs and the entry that ends the chain, for the
// archive at pos on.
int NewMembers(const std::vector<ArchiveInput>& inputs, Position pos, std::string& tail) {
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (!GivenAgainLater(inputs, i))
      if (int rc = AppendStoredMember(inputs[i], pos, tail)) return rc;
  if (!pos.Fits(kType2Size)) return err::kPathFileAccess;
  tail += ZooEndEntry();
  return 0;
}

// Where new members can go in place: over the entry that ends the chain,
// when nothing the archive points at lies from there on and its header is
// the one we would write (version 2.0, with the generations byte).
std::optional<std::uint64_t> AppendAt(const ZooDirectory& dir, std::uint64_t size) {
  if (!dir.fullHeader || dir.major != kHeaderMajor || dir.minor != kHeaderMinor)
    return std::nullopt;
  const std::uint64_t at = dir.endEntry;
  if (at == 0 || size - at > kMaxOverwritten) return std::nullopt;
  if (dir.commentLength > 0 && dir.commentOffset + dir.commentLength > at) return std::nullopt;
  for (const auto& m : dir.members)
    if (m.dataOffset + m.packedSize > at ||
        (m.commentLength > 0 && m.commentOffset + m.commentLength > at))
      return std::nullopt;
  return at;
}

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) tm = std::tm{};
  if (tm.tm_year < 80) {
    tm = std::tm{};
    tm.tm_year = 80;
    tm.tm_mday = 1;
  } else if (tm.tm_year > 207) {
    tm = std::tm{};
    tm.tm_year = 207;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
  }
  return tm;
}

}  // namespace

ZooDirectory ReadZooDirectory(const ReadAt& read, std::uint64_t size) {
  ZooDirectory dir;
  if (size == 0) {
    dir.header = true;
    return dir;
  }
  dir.error = err::kPathFileAccess;
  std::string h;
  if (!read(0, kZooHeaderSize, h) || h.size() < kOldHeaderSize || Le32(h, kTagAt) != kZooTag)
    return dir;
  const std::uint32_t first = Le32(h, kStartAt);
  if (first < kOldHeaderSize || first > size) return dir;
  dir.major = Byte(h, kMajorAt);
  dir.minor = Byte(h, kMinorAt);
  if (first >= kZooHeaderSize && h.size() >= kZooHeaderSize && Byte(h, kHeaderTypeAt) >= 1) {
    dir.commentOffset = Le32(h, kArchiveCommentAt);
    dir.commentLength = Le16(h, kArchiveCommentLengthAt);
    if (dir.commentOffset + dir.commentLength > size) dir.commentLength = 0;
    if (dir.commentLength == 0) dir.commentOffset = 0;
    dir.generations = Byte(h, kGenerationsAt);
    dir.fullHeader = true;
  }
  dir.header = true;
  for (std::uint64_t pos = first;;) {
    bool ok = false;
    auto m = ReadEntry(read, pos, size, first, ok);
    if (!ok) return dir;
    if (!m) {
      dir.endEntry = pos;
      break;
    }
    pos = m->nextEntry;
    dir.members.push_back(std::move(*m));
  }
  dir.error = 0;
  return dir;
}

ZooDirectory ReadZooDirectory(std::string_view archive) {
  return ReadZooDirectory(ReadFromBytes(archive), archive.size());
}

std::uint16_t DosDate(std::time_t unixTime) {
  const std::tm tm = LocalTime(unixTime);
  return static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

std::uint16_t DosTime(std::time_t unixTime) {
  const std::tm tm = LocalTime(unixTime);
  return static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) |
                                    (std::min(tm.tm_sec, 59) / 2));
}

std::string ZooArchiveHeader(std::uint32_t firstEntry, std::uint32_t commentOffset,
                             std::uint16_t commentLength, std::uint8_t generations) {
  std::string h(kHeaderText);
  h.resize(kTagAt, '\0');
  PutLe32(h, kZooTag);
  PutLe32(h, firstEntry);
  PutLe32(h, 0u - firstEntry);  // the two add up to 0: a check of the first
  h.push_back(static_cast<char>(kHeaderMajor));
  h.push_back(static_cast<char>(kHeaderMinor));
  h.push_back(1);  // the header type: comment and generations follow
  PutLe32(h, commentLength > 0 ? commentOffset : 0u);
  PutLe16(h, commentLength);
  h.push_back(static_cast<char>(generations));
  return h;
}

std::string ZooShortName(std::string_view name) {
  const auto dot = name.rfind('.');
  std::string base(name.substr(0, std::min<std::size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  return base + "." + std::string(name.substr(dot + 1, 3));
}

void SetZooEntryCrc(std::string& entry) {
  SetLe16(entry, kEntryCrcAt, 0);
  SetLe16(entry, kEntryCrcAt, Crc16(entry));
}

std::string ZooStoredEntry(const ZooStoredMember& member) {
  std::string e;
  PutLe32(e, kZooTag);
  e.push_back(2);  // entry type
  e.push_back(static_cast<char>(member.method));
  PutLe32(e, member.nextEntry);
  PutLe32(e, member.dataOffset);
  PutLe16(e, member.dosDate);
  PutLe16(e, member.dosTime);
  PutLe16(e, member.dataCrc);
  PutLe32(e, member.size);
  PutLe32(e, member.method == 2 ? member.packedSize : member.size);
  // Stored data needs version 1.0 to extract, method 2 version 2.1.
  e.push_back(member.method == 2 ? 2 : 1);
  e.push_back(member.method == 2 ? 1 : 0);
  e.push_back(0);  // not deleted
  e.push_back(0);  // no file structure
  PutLe32(e, 0);   // no comment
  PutLe16(e, 0);
  std::string shortName = ZooShortName(member.name);
  shortName.resize(kShortNameSize, '\0');
  e += shortName;

  // The variable part: the long name with its NUL, no directory, the system.
  const std::string_view longName = member.name.substr(0, kLongNameMax);
  std::string variable;
  variable.push_back(static_cast<char>(longName.size() + 1));
  variable.push_back(0);
  variable += longName;
  variable.push_back('\0');
  PutLe16(variable, kSystemUnix);
  PutLe16(e, static_cast<std::uint32_t>(variable.size()));
  e.push_back(static_cast<char>(kNoTimeZone));
  PutLe16(e, 0);  // the entry's CRC, below
  e += variable;
  SetZooEntryCrc(e);
  return e;
}

std::string ZooEndEntry() {
  ZooStoredMember none;
  std::string e = ZooStoredEntry(none).substr(0, kType2Size);
  SetLe16(e, kVarLengthAt, 0);
  SetZooEntryCrc(e);
  return e;
}

int AddToZooArchive(const std::string& archivePath, const std::vector<ArchiveInput>& inputs,
                    const std::function<void()>& beforeReplace) {
  // Nested under the archivers' lock, which says on screen that it waits.
  FileLock lock;
  if (int rc = lock.Take(archivePath)) return rc;
  OldArchive old;
  if (int rc = OpenOldArchive(archivePath, old)) return rc;
  ZooDirectory dir;
  if (old.exists) {
    dir = ReadZooDirectory(ReadFromFd(old.fd.get()), old.size);
    if (dir.error) return dir.error;
  }
  if (int rc = CheckInputsReadable(inputs)) return rc;

  // Deleted members stay as they were; a live one of a name added goes.
  std::vector<const ZooMemberInfo*> kept;
  for (const auto& m : dir.members)
    if (m.deleted || !ReplacedByInput(m.name, inputs)) kept.push_back(&m);

  // Only new names: the new members go over the end entry, whose next
  // pointer, written last, links them in. An archive we may not write to is
  // still replaced, as a rename allows.
  if (kept.size() == dir.members.size() && old.exists && access(old.path.c_str(), W_OK) == 0)
    if (const auto at = AppendAt(dir, old.size)) {
      std::string tail;
      if (int rc = NewMembers(inputs, Position{*at}, tail)) return rc;
      return WriteInPlace(old, *at, tail, kNextAt, 4, beforeReplace);
    }

  ReplacementFile out;
  if (int rc = out.Open(old.path)) return rc;
  Position pos;
  pos.at = kZooHeaderSize + dir.commentLength;
  const std::string header = ZooArchiveHeader(
      pos.Value(), static_cast<std::uint32_t>(kZooHeaderSize), dir.commentLength, dir.generations);
  if (!WriteAll(out.fd(), header)) return ErrorFromErrno(errno, err::kDeviceIo);
  // The new members, after the kept ones, are compressed on another core
  // while those are copied.
  Position end = pos;
  for (const ZooMemberInfo* m : kept)
    end.at += std::uint64_t{m->entryLength} + kDataMark.size() + m->packedSize + m->commentLength;
  std::string tail;
  auto made = std::async(std::launch::async | std::launch::deferred,
                         [&inputs, end, &tail] { return NewMembers(inputs, end, tail); });
  RangeCopier copier(old.fd.get(), out.fd());
  if (int rc = copier.Copy(dir.commentOffset, dir.commentLength)) return rc;
  for (const ZooMemberInfo* m : kept)
    if (int rc = CopyMember(old.fd.get(), *m, pos, copier, out.fd())) return rc;
  if (int rc = copier.Flush()) return rc;
  if (int rc = made.get()) return rc;
  if (!WriteAll(out.fd(), tail)) return ErrorFromErrno(errno, err::kDeviceIo);
  if (beforeReplace) beforeReplace();
  return out.Commit(old.mode);
}

int ExtractZooMember(const std::string& archivePath, const ZooMemberInfo& member,
                     const std::string& targetPath, ZooExpansion* expansion) {
  ZooExpansion ignored = ZooExpansion::kDone;
  ZooExpansion& result = expansion ? *expansion : ignored;
  result = ZooExpansion::kReadFailed;
  int fd = -1;
  if (int rc = OpenRegularFile(archivePath, fd)) return rc;
  FileHandle in(fd);
  // Nothing is opened beside the target for a method we cannot expand.
  ReplacementFile out;
  int writeError = 0;
  bool opened = false;
  result = ExpandZooMember(ReadFromFd(in.get()), member, [&](std::string_view bytes) {
    if (!opened) {
      if ((writeError = out.Open(targetPath)) != 0) return false;
      opened = true;
    }
    if (WriteAll(out.fd(), bytes)) return true;
    writeError = ErrorFromErrno(errno, err::kDeviceIo);
    return false;
  });
  switch (result) {
    case ZooExpansion::kDone: break;
    case ZooExpansion::kWriteFailed: return writeError;
    case ZooExpansion::kReadFailed: return ErrorFromErrno(errno, err::kDiskMedia);
    case ZooExpansion::kUnknownMethod:
    case ZooExpansion::kDamaged: return err::kPathFileAccess;
  }
  // An empty member wrote nothing yet.
  if (!opened) {
    if (int rc = out.Open(targetPath)) return rc;
  }
  return out.Commit(NewFileMode());
}

int AddToZooArchive(const std::string& archivePath, const std::vector<ArchiveInput>& inputs) {
  return AddToZooArchive(archivePath, inputs, {});
}

}  // namespace orbidex
