// Writing LZH archives. Debian's lha only reads them, so members are added
// here: level-2 headers, stored ("-lh0-") data, OS 'U' so that readers keep
// the name's case. Appending rewrites the archive through a temporary file
// beside it; existing members (level 0 to 3 headers, any method) are copied
// byte for byte.
#pragma once

#include <cstdint>
#include <functional>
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
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint64_t offset = 0;  // of the header in the archive
  std::uint64_t length = 0;  // header and data
};

// The member headers of an archive image. The members end at a 0 byte or at
// the end of the bytes. Returns 0, or 75 when a header is damaged or a
// member runs past the end.
int ReadLzhMembers(std::string_view archive, std::vector<LzhMemberInfo>& members);

// The level-2 header of a stored member: name as given, data of size bytes
// whose CRC-16 is dataCrc, modification time in Unix seconds.
std::string LzhStoredHeader(std::string_view name, std::uint32_t size, std::uint16_t dataCrc,
                            std::uint32_t unixTime);

using LzhInput = ArchiveInput;

// Adds the files to the archive at the host path archivePath, creating it
// when it does not exist; a member of the same name (compared ignoring
// case) is replaced. The archive is written to a temporary file beside it
// and renamed over it, so a failure leaves the old archive as it was. A
// symbolic link to the archive is followed and stays a link. The archive and
// the inputs must be regular files. Returns 0 or an error number (53 for a
// missing input file, 75 for a damaged archive or one that is not a regular
// file, others as the host reports them).
// The archive is locked (platform/file_lock.h) from reading it to the
// rename, 70 when another run keeps it; beforeReplace (tests) runs just
// before the rename.
int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs);
int AddToLzhArchive(const std::string& archivePath, const std::vector<LzhInput>& inputs,
                    const std::function<void()>& beforeReplace);

}  // namespace orbidex
