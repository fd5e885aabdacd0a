// Writing LZH archives. Debian's lha only reads them, so members are added
// here: level-2 headers, OS 'U' so that readers keep the name's case, data
// compressed with -lh5- (lzh_coder.h), or stored ("-lh0-") where that is not
// smaller. New members are appended to an archive in place; replacing one
// rewrites the archive through a temporary file beside it. Existing members
// (level 0 to 3 headers, any method) are kept byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archive_file.h"

namespace orbidex {

// One member found in an archive.
struct LzhMemberInfo {
  std::string name;    // directory and file name as stored, "/" separated
  std::string method;  // "-lh0-", "-lh5-", ...
  int level = 0;
  std::uint32_t packedSize = 0;  // as the header says (level 1: with extended headers)
  std::uint32_t originalSize = 0;
  std::uint16_t dataCrc = 0;  // CRC-16 of the original data
  std::uint32_t unixTime = 0;
  std::optional<std::uint16_t> mode;  // Unix permissions, when stored
  std::uint64_t offset = 0;           // of the header in the archive
  std::uint64_t length = 0;           // header and data
  std::uint64_t dataOffset = 0;       // of the packed data in the archive
  std::uint64_t dataSize = 0;
};

// The member headers of an archive image. The members end at a 0 byte or at
// the end of the bytes. Returns 0, or 75 when a header is damaged or a
// member runs past the end.
int ReadLzhMembers(std::string_view archive, std::vector<LzhMemberInfo>& members);

// What a member's level-2 header says: name as given, the method, the
// sizes, the CRC-16 of the original data, modification time in Unix
// seconds.
struct LzhHeaderFields {
  std::string_view name;
  std::string_view method = "-lh0-";
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint16_t dataCrc = 0;
  std::uint32_t unixTime = 0;
};
std::string LzhMemberHeader(const LzhHeaderFields& fields);
// The header of a stored member of size bytes.
std::string LzhStoredHeader(std::string_view name, std::uint32_t size, std::uint16_t dataCrc,
                            std::uint32_t unixTime);

// The bytes of a member holding data: its header and the data, compressed
// when that is smaller.
std::string LzhMember(std::string_view name, std::string_view data, std::uint16_t dataCrc,
                      std::uint32_t unixTime);

using LzhInput = ArchiveInput;

// Adds the files to the archive at the host path archivePath, creating it
// when it does not exist; a member of the same name (compared ignoring
// case) is replaced. When no member is replaced, the new ones go in after
// the last: all but their first byte after the archive's end mark, then,
// once that is on disk, the first byte over the mark, so that until then the
// archive reads as it was. Otherwise the archive is written to a temporary
// file beside it and renamed over it. Either way a failure leaves the old
// archive as it was. A symbolic link to the archive is followed and stays a
// link. The archive and
// the inputs must be regular files. Returns 0 or an error number (53 for a
// missing input file, 75 for a damaged archive or one that is not a regular
// file, others as the host reports them).
// The archive is locked (platform/file_lock.h) from reading it to the
// rename, 70 when another run keeps it; beforeReplace (tests) runs just
// before the rename or the write of the first byte.
int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs);
int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs,
                    const std::function<void()>& beforeReplace);

}  // namespace orbidex
