/*
 * Reads the member headers of LZH archives and adds members to them. ReadMember decodes one header
 * of level 0 to 3, and ReadMembers steps from member to member by the length it reports, over
 * bytes in memory or an open file alike. LzhMember builds a new member from a file's data, with
 * LzhMemberHeader laying out its header. AddToLzhArchive ties these together under a file lock: it
 * reads the old members, then either appends in place or copies the kept ones to a replacement
 * file with the new ones behind them.
 */
#include "archives/lzh_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <future>
#include <optional>

#include "archives/archive_file.h"
#include "archives/crc16.h"
#include "archives/lzh_coder.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

constexpr std::uint8_t kOsUnix = 'U';
constexpr std::uint16_t kFileMode = 0100644;
// How much of a level-1 member after its base header is read in search of the extended headers.
constexpr std::size_t kBlock = 1 << 16;

// In stored directories the byte 0xFF separates the parts: "A", 0xFF, "B", 0xFF becomes "A/B/".
std::string SlashedPath(std::string_view raw) {
  std::string out(raw);
  for (char& c : out)
    if (c == '\\' || static_cast<unsigned char>(c) == 0xFF) c = '/';
  return out;
}

// What the extended headers of a member say.
struct Extensions {
  std::string fileName;
  std::string directory;
  std::optional<std::uint16_t> mode;
  std::optional<std::uint32_t> unixTime;
  std::size_t end = 0;  // where the chain ends in the header
};

// Walks an extended-header chain inside header (which holds the whole header)
// from the first size field at sizeAt; sizes are 2 or 4 bytes wide. False
// when the chain leaves the header.
bool ReadExtensions(std::string_view header, std::size_t sizeAt, int sizeWidth, Extensions& ext) {
  // Each size counts the type byte, the data and the size field of the next header. With 2-byte
  // fields a size of 5 means 1 type byte, 2 bytes of data and the next size; a size of 0 ends the
  // chain.
  auto sizeAtPos = [&](std::size_t at) -> std::uint64_t {
    return sizeWidth == 2 ? Le16(header, at) : Le32(header, at);
  };
  if (sizeAt + static_cast<std::size_t>(sizeWidth) > header.size()) return false;
  std::uint64_t size = sizeAtPos(sizeAt);
  std::size_t at = sizeAt + static_cast<std::size_t>(sizeWidth);
  while (size != 0) {
    // A smaller size would make dataLength wrap below zero. The second test also covers the next
    // size field, which is the last part of what size counts, so reading it below stays inside the
    // header. As at grows with each pass, the loop must end.
    if (size < 1u + static_cast<unsigned>(sizeWidth) || at + size > header.size()) return false;
    const std::size_t dataLength =
        static_cast<std::size_t>(size) - 1 - static_cast<std::size_t>(sizeWidth);
    const auto type = static_cast<unsigned char>(header[at]);
    const std::string_view data = header.substr(at + 1, dataLength);
    // Types not named here are stepped over, and a type that comes twice keeps the later value.
    if (type == 0x01) ext.fileName.assign(data);
    if (type == 0x02) ext.directory = SlashedPath(data);
    if (type == 0x50 && data.size() >= 2) ext.mode = Le16(data, 0);
    if (type == 0x54 && data.size() >= 4) ext.unixTime = Le32(data, 0);
    const std::size_t next = at + 1 + dataLength;
    size = sizeAtPos(next);
    at = next + static_cast<std::size_t>(sizeWidth);
  }
  ext.end = at;
  return true;
}

// Unix time of a DOS date and time (local time).
std::uint32_t UnixOfDos(std::uint32_t stamp) {
  // The high 16 bits are the date, the low 16 the time. 0x21955580 holds year 16, month 12, day
  // 21, hour 10 and minute 44: 21 December 1996, 10:44. DOS counts years from 1980 and tm_year
  // from 1900, hence the 80; seconds are stored halved.
  std::tm tm{};
  tm.tm_year = static_cast<int>(stamp >> 25) + 80;
  tm.tm_mon = static_cast<int>((stamp >> 21) & 15u) - 1;
  tm.tm_mday = static_cast<int>((stamp >> 16) & 31u);
  tm.tm_hour = static_cast<int>((stamp >> 11) & 31u);
  tm.tm_min = static_cast<int>((stamp >> 5) & 63u);
  tm.tm_sec = static_cast<int>((stamp & 31u) * 2);
  // Lets mktime work out whether summer time held on that date.
  tm.tm_isdst = -1;
  const std::time_t t = mktime(&tm);
  // A time that mktime cannot express (-1) or one before 1970 becomes 0. DOS years run to 2107,
  // past what 32 bits of seconds can hold, so the top is capped.
  return t < 0 ? 0u : static_cast<std::uint32_t>(std::min<std::time_t>(t, UINT32_MAX));
}

// Reads the member at offset. nullopt at the end of the archive; false in
// ok when the header is damaged.
std::optional<LzhMemberInfo> ReadMember(const ReadAt& read, std::uint64_t offset,
                                        std::uint64_t archiveSize, bool& ok) {
  // ok stays true only for the end of the archive; from the next assignment on, each early return
  // means a damaged header until the last check has passed.
  ok = true;
  std::string head;
  if (offset >= archiveSize || !read(offset, 1, head) || head.empty() || head[0] == 0)
    return std::nullopt;
  ok = false;
  // Near the end of the archive fewer than 32 bytes may be left. 24 cover the fixed fields read
  // below; level 3 asks for all 32 itself.
  if (!read(offset, 32, head) || head.size() < 24) return std::nullopt;
  LzhMemberInfo m;
  m.offset = offset;
  m.method.assign(head, 2, 5);
  if (m.method[0] != '-' || m.method[4] != '-') return std::nullopt;
  m.packedSize = Le32(head, 7);
  m.originalSize = Le32(head, 11);
  m.level = static_cast<unsigned char>(head[20]);
  // Levels 0 and 1 store a DOS date and time, the later ones Unix seconds.
  m.unixTime = m.level >= 2 ? Le32(head, 15) : UnixOfDos(Le32(head, 15));

  std::uint64_t headerLength = 0;
  std::uint64_t dataLength = m.packedSize;
  std::uint64_t extLength = 0;  // of a level-1 member's extended headers
  std::string fileName;
  Extensions ext;
  std::string header;
  switch (m.level) {
    case 0:
    case 1: {
      // The first byte leaves out itself and the checksum byte after it, hence the 2. The 24 below
      // are the 22 bytes before the name and the 2 of the data's CRC after it.
      headerLength = static_cast<unsigned char>(head[0]) + 2u;
      const std::size_t nameLength = static_cast<unsigned char>(head[21]);
      if (headerLength < 24 + nameLength) return std::nullopt;
      if (!read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength)
        return std::nullopt;
      fileName = SlashedPath(std::string_view(header).substr(22, nameLength));
      m.dataCrc = Le16(header, 22 + nameLength);
      if (m.level == 1) {
        // The skip size covers the extended headers and the data.
        const std::uint64_t skip = m.packedSize;
        // Level 1 has 3 more bytes after the CRC: the OS byte and the size of the first extended
        // header. That size field is the last 2 bytes of the base header, which is why the chain
        // starts at headerLength - 2.
        if (headerLength < 27 + nameLength) return std::nullopt;
        std::string all;
        const auto span =
            static_cast<std::size_t>(headerLength + std::min<std::uint64_t>(skip, kBlock));
        if (!read(offset, span, all) || all.size() < span) return std::nullopt;
        if (!ReadExtensions(all, static_cast<std::size_t>(headerLength - 2), 2, ext))
          return std::nullopt;
        if (!ext.fileName.empty()) fileName = ext.fileName;
        // The first size field lies in the base header, so a chain without entries ends at
        // headerLength and gives 0.
        extLength = ext.end - headerLength;
        if (extLength > skip) return std::nullopt;
        dataLength = skip;
      }
      break;
    }
    case 2: {
      // Level 2 states the size of the whole header, extended headers included. The chain starts
      // at 24, and 26 leaves room for its first size field.
      headerLength = Le16(head, 0);
      if (headerLength < 26 || !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 24, 2, ext))
        return std::nullopt;
      fileName = ext.fileName;
      m.dataCrc = Le16(head, 21);
      break;
    }
    case 3: {
      // Level 3 opens with the width of its size fields, 4. The header's length follows at 24 and
      // the chain at 28; the limit of 1 MiB keeps a damaged length from asking for a huge read.
      if (Le16(head, 0) != 4 || head.size() < 32) return std::nullopt;
      headerLength = Le32(head, 24);
      if (headerLength < 32 || headerLength > (1u << 20) ||
          !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 28, 4, ext))
        return std::nullopt;
      fileName = ext.fileName;
      m.dataCrc = Le16(head, 21);
      break;
    }
    default: return std::nullopt;
  }
  std::string directory = ext.directory;
  if (!directory.empty() && directory.back() != '/') directory += '/';
  m.name = directory + fileName;
  m.mode = ext.mode;
  // The extended header's time wins over the fixed field, which at levels 0 and 1 is local and
  // counts in steps of 2 seconds.
  if (ext.unixTime) m.unixTime = *ext.unixTime;
  // For a level-1 member with a base header of 35 bytes, 5 bytes of extended headers and a skip
  // size of 105, length is 140, the data starts 40 bytes in and dataSize is 100.
  m.length = headerLength + dataLength;
  m.dataOffset = offset + headerLength + extLength;
  m.dataSize = dataLength - extLength;
  // offset is below archiveSize here, so the subtraction cannot wrap. Passing this test also keeps
  // the next offset within the archive.
  if (m.length > archiveSize - offset) return std::nullopt;
  ok = true;
  return m;
}

// On an error, members still holds those found before the damaged one.
int ReadMembers(const ReadAt& read, std::uint64_t archiveSize,
                std::vector<LzhMemberInfo>& members) {
  members.clear();
  std::uint64_t offset = 0;
  for (;;) {
    bool ok = true;
    auto m = ReadMember(read, offset, archiveSize, ok);
    if (!ok) return err::kPathFileAccess;
    if (!m) return 0;
    offset += m->length;
    members.push_back(std::move(*m));
  }
}

// The members the inputs make, one after another.
int NewMembers(const std::vector<LzhInput>& inputs, std::string& bytes) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (GivenAgainLater(inputs, i)) continue;
    InputFile in;
    std::string data;
    if (int rc = OpenInputFile(inputs[i].hostPath, in, &data)) return rc;
    // The header has 32 bits for the time.
    const auto mtime = static_cast<std::uint32_t>(std::min<std::time_t>(in.mtime, UINT32_MAX));
    bytes += LzhMember(inputs[i].memberName, data, in.crc, mtime);
  }
  return 0;
}

// Where the members of the old archive end, when what follows them is no
// more than the end mark, so that new ones can go in there.
std::optional<std::uint64_t> AppendAt(const OldArchive& old,
                                      const std::vector<LzhMemberInfo>& members) {
  // Bytes beyond a single end mark give nullopt; the caller then rewrites the archive, and as only
  // members are copied, those bytes are dropped.
  const std::uint64_t end = members.empty() ? 0 : members.back().offset + members.back().length;
  if (end == old.size) return end;
  std::string mark;
  if (end + 1 == old.size && ReadFromFd(old.fd.get())(end, 1, mark) && mark == std::string(1, '\0'))
    return end;
  return std::nullopt;
}

}  // namespace

int ReadLzhMembers(std::string_view archive, std::vector<LzhMemberInfo>& members) {
  return ReadMembers(ReadFromBytes(archive), archive.size(), members);
}

std::string LzhStoredHeader(std::string_view name, std::uint32_t size, std::uint16_t dataCrc,
                            std::uint32_t unixTime) {
  return LzhMemberHeader({name, "-lh0-", size, size, dataCrc, unixTime});
}

std::string LzhMember(std::string_view name, std::string_view data, std::uint16_t dataCrc,
                      std::uint32_t unixTime) {
  const auto size = static_cast<std::uint32_t>(data.size());
  std::string packed = LzhCompress(data, kLh5);
  // A tie is stored too, as is empty data, where 0 >= 0 holds.
  if (packed.empty() || packed.size() >= data.size())
    return LzhStoredHeader(name, size, dataCrc, unixTime).append(data);
  return LzhMemberHeader(
             {name, "-lh5-", static_cast<std::uint32_t>(packed.size()), size, dataCrc, unixTime})
      .append(packed);
}

std::string LzhMemberHeader(const LzhHeaderFields& f) {
  const std::string_view name = f.name;
  std::string mode;
  PutLe16(mode, kFileMode);
  // The length is given because a literal of zero bytes would otherwise count as empty.
  const std::string_view noCrc("\0\0", 2);
  const std::pair<std::uint8_t, std::string_view> extensions[] = {
      {0x00, noCrc},  // header CRC, filled in below
      {0x01, name},
      {0x50, mode},
  };
  // 24 bytes of fixed fields and the first size field, then for each extension its type byte, its
  // data and the next size field. A name of 9 characters gives 26 + 5 + 12 + 5 = 48.
  std::size_t total = 26;
  for (const auto& e : extensions) total += 3 + e.second.size();
  // A header whose size has a low byte of 0 would read as the end of the
  // archive; one padding byte after the extensions avoids it.
  const bool pad = (total & 0xFF) == 0;
  // Happens with a name of 217 characters: 256 becomes 257.
  if (pad) ++total;

  std::string h;
  h.reserve(total);
  PutLe16(h, static_cast<std::uint32_t>(total));
  h += f.method;
  PutLe32(h, f.packedSize);
  PutLe32(h, f.originalSize);
  PutLe32(h, f.unixTime);
  h.push_back(0x20);
  h.push_back(2);
  PutLe16(h, f.dataCrc);
  h.push_back(static_cast<char>(kOsUnix));
  PutLe16(h, static_cast<std::uint32_t>(3 + extensions[0].second.size()));
  // The size field just written is followed by the type byte of the first extension, then by its 2
  // CRC bytes.
  const std::size_t crcAt = h.size() + 1;
  for (std::size_t i = 0; i < std::size(extensions); ++i) {
    h.push_back(static_cast<char>(extensions[i].first));
    h += extensions[i].second;
    PutLe16(h, i + 1 < std::size(extensions)
                   ? static_cast<std::uint32_t>(3 + extensions[i + 1].second.size())
                   : 0u);
  }
  if (pad) h.push_back(0);
  // Taken over the finished header, padding included, while the CRC's own bytes are still 0;
  // anything changed in h after this would make it wrong.
  const std::uint16_t headerCrc = Crc16(h);
  h[crcAt] = static_cast<char>(headerCrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(headerCrc >> 8);
  return h;
}

int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs,
                    const std::function<void()>& beforeReplace) {
  // Nested under the archivers' lock, which says on screen that it waits.
  FileLock lock;
  // Taken before the archive is opened, so that the members read below are still the ones there
  // when it is written.
  if (int rc = lock.Take(archivePath)) return rc;
  // What stays of the old archive.
  OldArchive old;
  if (int rc = OpenOldArchive(archivePath, old)) return rc;
  std::vector<LzhMemberInfo> members;
  if (old.exists)
    if (int rc = ReadMembers(ReadFromFd(old.fd.get()), old.size, members)) return rc;
  if (int rc = CheckInputsReadable(inputs)) return rc;
  std::string tail;

  const bool replaces = std::any_of(members.begin(), members.end(), [&](const LzhMemberInfo& m) {
    return ReplacedByInput(m.name, inputs);
  });
  // An archive we may not write to is still replaced, as a rename allows.
  if (old.exists && !replaces && access(old.path.c_str(), W_OK) == 0)
    if (const auto at = AppendAt(old, members)) {
      // All new members are made in memory before the archive is touched, so an input that fails
      // leaves it alone.
      if (int rc = NewMembers(inputs, tail)) return rc;
      tail.push_back('\0');
      // The first byte, written over the end mark, lets readers see the rest.
      return WriteInPlace(old, *at, tail, 0, 1, beforeReplace);
    }

  ReplacementFile out;
  if (int rc = out.Open(old.path)) return rc;
  // The new members are compressed on another core while the kept ones
  // are copied.
  auto made = std::async(std::launch::async | std::launch::deferred,
                         [&inputs, &tail] { return NewMembers(inputs, tail); });
  RangeCopier kept(old.fd.get(), out.fd());
  for (const auto& m : members)
    if (!ReplacedByInput(m.name, inputs))
      if (int rc = kept.Copy(m.offset, m.length)) return rc;
  // Comes before tail is written, so that the kept members stand ahead of the new ones.
  if (int rc = kept.Flush()) return rc;
  // Until get returns, tail belongs to the task; if the task was deferred, it runs here. The
  // returns above are covered as well: made is destroyed before tail, and its destructor waits for
  // a task already running.
  if (int rc = made.get()) return rc;
  // The old end mark was not copied, so the new archive gets its own.
  tail.push_back('\0');
  if (!WriteAll(out.fd(), tail)) return ErrorFromErrno(errno, err::kDeviceIo);
  if (beforeReplace) beforeReplace();
  return out.Commit(old.mode);
}

int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs) {
  return AddToLzhArchive(archivePath, inputs, {});
}

}  // namespace orbidex
