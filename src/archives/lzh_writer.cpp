#include "archives/lzh_writer.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "archives/archive_file.h"
#include "archives/crc16.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

constexpr std::uint8_t kOsUnix = 'U';
constexpr std::uint16_t kFileMode = 0100644;
constexpr std::size_t kBlock = 1 << 16;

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
    return sizeWidth == 2 ? Le16(header, at) : Le32(header, at);
  };
  if (sizeAt + static_cast<std::size_t>(sizeWidth) > header.size()) return false;
  std::uint64_t size = sizeAtPos(sizeAt);
  std::size_t at = sizeAt + static_cast<std::size_t>(sizeWidth);
  while (size != 0) {
    if (size < 1u + static_cast<unsigned>(sizeWidth) || at + size > header.size()) return false;
    const std::size_t dataLength =
        static_cast<std::size_t>(size) - 1 - static_cast<std::size_t>(sizeWidth);
    const auto type = static_cast<unsigned char>(header[at]);
    const std::string_view data = header.substr(at + 1, dataLength);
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
  ok = false;
  if (!read(offset, 32, head) || head.size() < 24) return std::nullopt;
  LzhMemberInfo m;
  m.offset = offset;
  m.method.assign(head, 2, 5);
  if (m.method[0] != '-' || m.method[4] != '-') return std::nullopt;
  m.packedSize = Le32(head, 7);
  m.originalSize = Le32(head, 11);
  m.level = static_cast<unsigned char>(head[20]);

  std::uint64_t headerLength = 0;
  std::uint64_t dataLength = m.packedSize;
  std::string fileName;
  std::string directory;
  std::string header;
  switch (m.level) {
    case 0:
    case 1: {
      headerLength = static_cast<unsigned char>(head[0]) + 2u;
      const std::size_t nameLength = static_cast<unsigned char>(head[21]);
      if (headerLength < 24 + nameLength) return std::nullopt;
      if (!read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength)
        return std::nullopt;
      fileName = SlashedPath(std::string_view(header).substr(22, nameLength));
      if (m.level == 1) {
        // The skip size covers the extended headers and the data.
        const std::uint64_t skip = m.packedSize;
        if (headerLength < 27 + nameLength) return std::nullopt;
        std::string all;
        const auto span =
            static_cast<std::size_t>(headerLength + std::min<std::uint64_t>(skip, kBlock));
        if (!read(offset, span, all) || all.size() < span) return std::nullopt;
        std::string extName;
        if (!ReadExtensions(all, static_cast<std::size_t>(headerLength - 2), 2, extName, directory))
          return std::nullopt;
        if (!extName.empty()) fileName = extName;
        dataLength = skip;
      }
      break;
    }
    case 2: {
      headerLength = Le16(head, 0);
      if (headerLength < 26 || !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 24, 2, fileName, directory))
        return std::nullopt;
      break;
    }
    case 3: {
      if (Le16(head, 0) != 4 || head.size() < 32) return std::nullopt;
      headerLength = Le32(head, 24);
      if (headerLength < 32 || headerLength > (1u << 20) ||
          !read(offset, static_cast<std::size_t>(headerLength), header) ||
          header.size() < headerLength || !ReadExtensions(header, 28, 4, fileName, directory))
        return std::nullopt;
      break;
    }
    default: return std::nullopt;
  }
  if (!directory.empty() && directory.back() != '/') directory += '/';
  m.name = directory + fileName;
  m.length = headerLength + dataLength;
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
    if (!ok) return err::kPathFileAccess;
    if (!m) return 0;
    offset += m->length;
    members.push_back(std::move(*m));
  }
}

int AppendStoredMember(const ArchiveInput& input, int out) {
  InputFile in;
  if (int rc = OpenInputFile(input.hostPath, in)) return rc;
  const auto mtime = static_cast<std::uint32_t>(std::min<std::time_t>(in.mtime, UINT32_MAX));
  if (!WriteAll(out, LzhStoredHeader(input.memberName, in.size, in.crc, mtime)))
    return ErrorFromErrno(errno, err::kDeviceIo);
  return CopyRange(in.fd.get(), 0, in.size, out);
}

}  // namespace

int ReadLzhMembers(std::string_view archive, std::vector<LzhMemberInfo>& members) {
  return ReadMembers(ReadFromBytes(archive), archive.size(), members);
}

std::string LzhStoredHeader(std::string_view name, std::uint32_t size, std::uint16_t dataCrc,
                            std::uint32_t unixTime) {
  std::string mode;
  PutLe16(mode, kFileMode);
  const std::string_view noCrc("\0\0", 2);
  const std::pair<std::uint8_t, std::string_view> extensions[] = {
      {0x00, noCrc},  // header CRC, filled in below
      {0x01, name},
      {0x50, mode},
  };
  std::size_t total = 26;
  for (const auto& e : extensions) total += 3 + e.second.size();
  // A header whose size has a low byte of 0 would read as the end of the
  // archive; one padding byte after the extensions avoids it.
  const bool pad = (total & 0xFF) == 0;
  if (pad) ++total;

  std::string h;
  h.reserve(total);
  PutLe16(h, static_cast<std::uint32_t>(total));
  h += "-lh0-";
  PutLe32(h, size);
  PutLe32(h, size);
  PutLe32(h, unixTime);
  h.push_back(0x20);
  h.push_back(2);
  PutLe16(h, dataCrc);
  h.push_back(static_cast<char>(kOsUnix));
  PutLe16(h, static_cast<std::uint32_t>(3 + extensions[0].second.size()));
  const std::size_t crcAt = h.size() + 1;
  for (std::size_t i = 0; i < std::size(extensions); ++i) {
    h.push_back(static_cast<char>(extensions[i].first));
    h += extensions[i].second;
    PutLe16(h, i + 1 < std::size(extensions)
                   ? static_cast<std::uint32_t>(3 + extensions[i + 1].second.size())
                   : 0u);
  }
  if (pad) h.push_back(0);
  const std::uint16_t headerCrc = Crc16(h);
  h[crcAt] = static_cast<char>(headerCrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(headerCrc >> 8);
  return h;
}

int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs,
                    const std::function<void()>& beforeReplace) {
  // Nested under the archivers' lock, which says on screen that it waits.
  FileLock lock;
  if (int rc = lock.Take(archivePath)) return rc;
  // What stays of the old archive.
  OldArchive old;
  if (int rc = OpenOldArchive(archivePath, old)) return rc;
  std::vector<LzhMemberInfo> members;
  if (old.exists)
    if (int rc = ReadMembers(ReadFromFd(old.fd.get()), old.size, members)) return rc;
  if (int rc = CheckInputsReadable(inputs)) return rc;

  ReplacementFile out;
  if (int rc = out.Open(old.path)) return rc;
  for (const auto& m : members)
    if (!ReplacedByInput(m.name, inputs))
      if (int rc = CopyRange(old.fd.get(), m.offset, m.length, out.fd())) return rc;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (!GivenAgainLater(inputs, i))
      if (int rc = AppendStoredMember(inputs[i], out.fd())) return rc;
  if (!WriteAll(out.fd(), std::string_view("\0", 1))) return ErrorFromErrno(errno, err::kDeviceIo);
  if (beforeReplace) beforeReplace();
  return out.Commit(old.mode);
}

int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs) {
  return AddToLzhArchive(archivePath, inputs, {});
}

}  // namespace orbidex
