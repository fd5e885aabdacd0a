/*
 * Lists the members of an LZH archive and adds files to one without compressing them. One header
 * parser serves both an archive held in memory and one open on disk, because it fetches bytes
 * through a ReadAt callback. Adding builds a complete new archive in a temporary file: the members
 * that stay are copied raw, header and data together, then the new ones follow, and a rename puts
 * the result in place. Until that rename the old archive is only read, so an earlier failure
 * leaves it as it was. Status results are 0 for success or an error code.
 */
#include "platform/lzh_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include "platform/crc16.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

constexpr std::uint8_t kOsUnix = 'U';
// Octal for a regular file with rw-r--r--. Stored members get this mode whatever the permissions
// of the source file are.
constexpr std::uint16_t kFileMode = 0100644;
// 64 KiB: the unit for copying and for the CRC pass, and also how far past a level 1 base header
// the extended headers are looked for.
constexpr std::size_t kBlock = 1 << 16;

// Reads count bytes at an offset; fewer only at the end.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t count, std::string& bytes)>;

// Little-endian: the bytes 2C 01 give 0x012C, 300. The casts keep a byte of 0x80 or more from
// being sign-extended. Nothing is checked here, so the caller must know that at + 1 lies inside b.
std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) |
         (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Both the backslash and the byte 0xFF count as directory separators, so "DIR", 0xFF, "SUB"
// becomes "DIR/SUB".
std::string SlashedPath(std::string_view raw) {
  std::string out(raw);
  for (char& c : out)
    if (c == '\\' || static_cast<unsigned char>(c) == 0xFF) c = '/';
  return out;
}

// Walks an extended-header chain inside header (which holds the whole header)
// from the first size field at sizeAt; sizes are 2 or 4 bytes wide. Fills
// the name parts it finds. False when the chain leaves the header.
bool ReadExtensions(std::string_view header, std::size_t sizeAt, int sizeWidth,
                    std::string& fileName, std::string& directory) {
  auto sizeAtPos = [&](std::size_t at) -> std::uint64_t {
    return sizeWidth == 2 ? U16(header, at) : U32(header, at);
  };
  if (sizeAt + static_cast<std::size_t>(sizeWidth) > header.size()) return false;
  std::uint64_t size = sizeAtPos(sizeAt);
  std::size_t at = sizeAt + static_cast<std::size_t>(sizeWidth);
  while (size != 0) {
    // A size counts the type byte, the data and the size field of the next header. With 2-byte
    // sizes, 8 means 1 type byte, 5 data bytes and 2 for the next size. Smaller than 3 would make
    // dataLength wrap around; the bound on the header also covers the read of the next size below.
    if (size < 1u + static_cast<unsigned>(sizeWidth) || at + size > header.size()) return false;
    const std::size_t dataLength =
        static_cast<std::size_t>(size) - 1 - static_cast<std::size_t>(sizeWidth);
    const auto type = static_cast<unsigned char>(header[at]);
    const std::string_view data = header.substr(at + 1, dataLength);
    // Types other than the name and the directory are stepped over. If a type occurs twice, the
    // later one wins.
    if (type == 0x01) fileName.assign(data);
    if (type == 0x02) directory = SlashedPath(data);
    const std::size_t next = at + 1 + dataLength;
    size = sizeAtPos(next);
    at = next + static_cast<std::size_t>(sizeWidth);
  }
  return true;
}

// Reads the member at offset. nullopt at the end of the archive; false in
// ok when the header is damaged.
std::optional<LzhMemberInfo> ReadMember(const ReadAt& read, std::uint64_t offset,
                                        std::uint64_t archiveSize, bool& ok) {
  ok = true;
  std::string head;
  if (offset >= archiveSize || !read(offset, 1, head) || head.empty() || head[0] == 0)
    return std::nullopt;
  // From here on a nullopt means damage, until ok is set again just before the member is returned.
  ok = false;
  // 24 bytes cover the fixed fields read below for levels 0 to 2; level 3 needs all 32 and checks
  // that itself.
  if (!read(offset, 32, head) || head.size() < 24) return std::nullopt;
  LzhMemberInfo m;
  m.offset = offset;
  m.method.assign(head, 2, 5);
  if (m.method[0] != '-' || m.method[4] != '-') return std::nullopt;
  m.packedSize = U32(head, 7);
  m.originalSize = U32(head, 11);
  m.level = static_cast<unsigned char>(head[20]);

  std::uint64_t headerLength = 0;
  std::uint64_t dataLength = m.packedSize;
  std::string fileName;
  std::string directory;
  std::string header;
  switch (m.level) {
    case 0:
    case 1: {
      // The length byte leaves out itself and the byte after it, hence the 2.
      headerLength = static_cast<unsigned char>(head[0]) + 2u;
      const std::size_t nameLength = static_cast<unsigned char>(head[21]);
      // 22 bytes come before the name and 2 follow it, so a 5-character name needs a header of at
      // least 29 bytes.
      if (headerLength < 24 + nameLength) return std::nullopt;
      if (!read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength)
        return std::nullopt;
      fileName = SlashedPath(std::string_view(header).substr(22, nameLength));
      if (m.level == 1) {
        // The skip size covers the extended headers and the data.
        const std::uint64_t skip = m.packedSize;
        // Level 1 has 3 more bytes after the name, the last two being the first extended-header
        // size. That is why the chain starts at headerLength - 2.
        if (headerLength < 27 + nameLength) return std::nullopt;
        std::string all;
        const auto span =
            static_cast<std::size_t>(headerLength + std::min<std::uint64_t>(skip, kBlock));
        if (!read(offset, span, all) || all.size() < span) return std::nullopt;
        std::string extName;
        if (!ReadExtensions(all, static_cast<std::size_t>(headerLength - 2), 2, extName, directory))
          return std::nullopt;
        // A name in an extended header takes precedence over the one in the base header.
        if (!extName.empty()) fileName = extName;
        // The packedSize reported for a level 1 member therefore still includes its extended
        // headers.
        dataLength = skip;
      }
      break;
    }
    case 2: {
      headerLength = U16(head, 0);
      if (headerLength < 26 || !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 24, 2, fileName, directory))
        return std::nullopt;
      break;
    }
    case 3: {
      if (U16(head, 0) != 4 || head.size() < 32) return std::nullopt;
      headerLength = U32(head, 24);
      // The 1 MiB limit keeps a damaged length field from causing a huge read and allocation.
      if (headerLength < 32 || headerLength > (1u << 20) ||
          !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 28, 4, fileName, directory))
        return std::nullopt;
      break;
    }
    default: return std::nullopt;
  }
  // The separator is added only where it is lacking, so "DIR" and "DIR/" both give "DIR/A.TXT".
  if (!directory.empty() && directory.back() != '/') directory += '/';
  m.name = directory + fileName;
  m.length = headerLength + dataLength;
  // offset is below archiveSize here, so the subtraction cannot wrap. A member reaching past the
  // end counts as damage.
  if (m.length > archiveSize - offset) return std::nullopt;
  ok = true;
  return m;
}

int ReadMembers(const ReadAt& read, std::uint64_t archiveSize,
                std::vector<LzhMemberInfo>& members) {
  members.clear();
  std::uint64_t offset = 0;
  for (;;) {
    bool ok = true;
    auto m = ReadMember(read, offset, archiveSize, ok);
    // ok has to be tested before m: damage also yields no member and would otherwise pass for the
    // end of the archive. The members read before the damage stay in the list.
    if (!ok) return err::kPathFileAccess;
    if (!m) return 0;
    // length includes a header of at least 24 bytes, so the walk moves forward and must end.
    offset += m->length;
    members.push_back(std::move(*m));
  }
}

// Changes ASCII letters only, whatever the locale; other bytes must match exactly in SameName.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Repeats pread until count bytes are in or the file ends, so a short result with true means end
// of file. On false, errno is still that of the failed read, and callers turn it into their error
// code.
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

// Copies length bytes from offset of in to out.
int CopyRange(int in, std::uint64_t offset, std::uint64_t length, int out) {
  std::string block;
  while (length > 0) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlock));
    if (!PRead(in, offset, count, block)) return ErrorFromErrno(errno, err::kDiskMedia);
    // The range was expected to be there in full, so a short block means the file has become
    // shorter.
    if (block.size() < count) return err::kPathFileAccess;
    if (!WriteAllTo(out, block)) return ErrorFromErrno(errno, err::kDeviceIo);
    offset += count;
    length -= count;
  }
  return 0;
}

// Owns one descriptor and closes it on every return path. It cannot be copied, since two owners
// would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

int AppendStoredMember(const LzhInput& input, int out) {
  int fd;
  if (int rc = OpenRegularFile(input.hostPath, fd)) return rc;
  Fd in(fd);
  struct stat st;
  if (fstat(in.get(), &st) != 0) return ErrorFromErrno(errno, err::kPathFileAccess);
  // The size fields in the header are 32 bits wide, so a larger file cannot be described.
  if (static_cast<std::uint64_t>(st.st_size) > UINT32_MAX) return err::kPathFileAccess;
  const auto size = static_cast<std::uint32_t>(st.st_size);

  // The header carries the data's CRC, so the file is read twice.
  std::uint16_t crc = 0;
  std::string block;
  for (std::uint64_t at = 0; at < size; at += block.size()) {
    if (!PRead(in.get(), at, kBlock, block)) return ErrorFromErrno(errno, err::kDiskMedia);
    if (block.empty()) return err::kPathFileAccess;  // shrank while being read
    crc = Crc16(block, crc);
  }
  const auto mtime = static_cast<std::uint32_t>(st.st_mtime < 0 ? 0 : st.st_mtime);
  if (!WriteAllTo(out, LzhStoredHeader(input.memberName, size, crc, mtime)))
    return ErrorFromErrno(errno, err::kDeviceIo);
  return CopyRange(in.get(), 0, size, out);
}

}  // namespace

int ReadLzhMembers(std::string_view archive, std::vector<LzhMemberInfo>& members) {
  const ReadAt read = [archive](std::uint64_t offset, std::size_t count, std::string& bytes) {
    // substr throws when offset lies beyond the end, hence the test; a count that reaches too far
    // is simply cut.
    bytes.assign(offset < archive.size() ? archive.substr(static_cast<std::size_t>(offset), count)
                                         : std::string_view());
    return true;
  };
  return ReadMembers(read, archive.size(), members);
}

std::string LzhStoredHeader(std::string_view name, std::uint32_t size, std::uint16_t dataCrc,
                            std::uint32_t unixTime) {
  std::string mode;
  Put16(mode, kFileMode);
  const std::string_view noCrc("\0\0", 2);
  const std::pair<std::uint8_t, std::string_view> extensions[] = {
      {0x00, noCrc},  // header CRC, filled in below
      {0x01, name},
      {0x50, mode},
  };
  // 24 bytes of fixed fields and the 2-byte size of the first extension. An extension adds its
  // data and 3 bytes, so the name "A.TXT" gives 26 + 5 + 8 + 5 = 44.
  std::size_t total = 26;
  for (const auto& e : extensions) total += 3 + e.second.size();
  // A header whose size has a low byte of 0 would read as the end of the
  // archive; one padding byte after the extensions avoids it.
  const bool pad = (total & 0xFF) == 0;
  if (pad) ++total;

  std::string h;
  h.reserve(total);
  Put16(h, static_cast<std::uint32_t>(total));
  h += "-lh0-";
  // Packed and original size are equal because the data is stored as it is.
  Put32(h, size);
  Put32(h, size);
  Put32(h, unixTime);
  h.push_back(0x20);
  h.push_back(2);
  Put16(h, dataCrc);
  h.push_back(static_cast<char>(kOsUnix));
  Put16(h, static_cast<std::uint32_t>(3 + extensions[0].second.size()));
  // Skips the type byte of the first extension, so the header CRC must stay first in the list.
  const std::size_t crcAt = h.size() + 1;
  for (std::size_t i = 0; i < std::size(extensions); ++i) {
    h.push_back(static_cast<char>(extensions[i].first));
    h += extensions[i].second;
    Put16(h, i + 1 < std::size(extensions)
                 ? static_cast<std::uint32_t>(3 + extensions[i + 1].second.size())
                 : 0u);
  }
  if (pad) h.push_back(0);
  // Taken over the whole header, padding included, while the CRC field still holds zeros. It must
  // therefore come after the last byte is appended.
  const std::uint16_t headerCrc = Crc16(h);
  h[crcAt] = static_cast<char>(headerCrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(headerCrc >> 8);
  return h;
}

int AddToLzhArchive(const std::string& archiveName, const std::vector<LzhInput>& inputs) {
  // A link to the archive stays a link; a FIFO or device is no archive.
  std::string archivePath = archiveName;
  bool exists = false;
  mode_t mode = 0644;
  if (int rc = ReplaceTarget(archivePath, exists, mode)) return rc;
  // What stays of the old archive.
  Fd old;
  std::vector<LzhMemberInfo> members;
  if (exists) {
    int fd;
    if (int rc = OpenRegularFile(archivePath, fd)) return rc;
    // old closes the descriptor on the returns below and keeps it open for the copying further
    // down.
    old.reset(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) return ErrorFromErrno(errno, err::kPathFileAccess);
    const ReadAt read = [fd](std::uint64_t offset, std::size_t count, std::string& bytes) {
      return PRead(fd, offset, count, bytes);
    };
    if (int rc = ReadMembers(read, static_cast<std::uint64_t>(st.st_size), members)) return rc;
  } else {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives a new
    // archive mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  for (const auto& input : inputs)
    if (access(input.hostPath.c_str(), R_OK) != 0) return ErrorFromErrno(errno, err::kFileNotFound);

  const auto slash = archivePath.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : archivePath.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? archivePath : archivePath.substr(slash + 1);
  // "ab/x.lzh" gives "ab/.x.lzh.XXXXXX". The same directory means the same file system, which
  // rename needs.
  std::string temp = dir + (dir.back() == '/' ? "" : "/") + "." + base + ".XXXXXX";
  // mkostemp writes the chosen name into temp, which rename and unlink use later.
  Fd out(mkostemp(temp.data(), O_CLOEXEC));
  if (out.get() < 0)
    return errno == ENOENT ? err::kPathNotFound : ErrorFromErrno(errno, err::kPathFileAccess);

  int rc = 0;
  for (const auto& m : members) {
    bool replaced = false;
    // The full member name with its directory is compared, ignoring ASCII case. A replaced member
    // is left out here and its new version goes after the kept ones.
    for (const auto& input : inputs) replaced = replaced || SameName(m.name, input.memberName);
    if (!replaced) rc = CopyRange(old.get(), m.offset, m.length, out.get());
    if (rc) break;
  }
  for (std::size_t i = 0; rc == 0 && i < inputs.size(); ++i) {
    bool later = false;  // the same name given twice: the last one counts
    for (std::size_t j = i + 1; j < inputs.size(); ++j)
      later = later || SameName(inputs[i].memberName, inputs[j].memberName);
    // For A.TXT, B.TXT, a.txt the first is skipped, leaving B.TXT and then a.txt.
    if (!later) rc = AppendStoredMember(inputs[i], out.get());
  }
  // The closing zero byte is where ReadMember stops. The old one was not copied, as it belongs to
  // no member.
  if (rc == 0 && !WriteAllTo(out.get(), std::string_view("\0", 1)))
    rc = ErrorFromErrno(errno, err::kDeviceIo);
  // mkostemp creates the file readable by its owner only, so the intended mode is set before it
  // takes the archive's name.
  if (rc == 0 && fchmod(out.get(), mode) != 0) rc = ErrorFromErrno(errno, err::kPathFileAccess);
  // The data must reach the disk before the rename, or a crash could leave the archive's name on
  // an incomplete file.
  if (rc == 0 && fsync(out.get()) != 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  // release keeps the destructor from closing the descriptor again. The file is closed after a
  // failure too, but the first error is the one kept.
  if (close(out.release()) != 0 && rc == 0) rc = ErrorFromErrno(errno, err::kDeviceIo);
  if (rc == 0 && rename(temp.c_str(), archivePath.c_str()) != 0)
    rc = ErrorFromErrno(errno, err::kPathFileAccess);
  if (rc != 0) unlink(temp.c_str());
  return rc;
}

}  // namespace orbidex
