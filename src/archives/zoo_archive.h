// ZOO archives of our own, for machines without a zoo program. An archive
// is a 42-byte header (text, tag, where the first directory entry is, the
// version needed to change it, an archive comment), then a chain of directory
// entries, each pointing at its member's data and at the next entry, ended
// by an entry whose next pointer is 0. Members are added compressed with
// method 2 (the -lh5- coder of lzh_coder.h, needing version 2.1 to
// extract), or stored (method 0) where that is not smaller, with type-2
// entries: DOS date and time, CRC-16 of the data, the
// 8.3 name and the full name in the long-name field. New names are added
// in place: the new members are written over the entry that ends the
// chain, a new end entry after them, and only once that is on disk the
// old end entry's next pointer, which links them in. Replacing a member
// rewrites the archive through a temporary file beside it; what is kept of
// the old one (members of any method, deleted ones, comments, the
// generations byte) is copied byte for byte. The data mark "@)#(" and a
// NUL stands before every member's data, as zoo writes it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archive_file.h"
#include "archives/zoo_lzw.h"

namespace orbidex {

inline constexpr std::size_t kZooHeaderSize = 42;
inline constexpr std::uint32_t kZooTag = 0xFDC4A7DC;

// One directory entry found in an archive.
struct ZooMemberInfo {
  std::string name;  // the directory and the long name when stored, else the 8.3
                     // name; "/" separated
  int type = 2;      // of the directory entry: 1 or 2
  int method = 0;    // 0 stored, 1 and 2 compressed
  std::uint32_t originalSize = 0;
  std::uint32_t packedSize = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dataCrc = 0;
  int major = 1, minor = 0;  // the version needed to extract it
  bool deleted = false;
  std::uint64_t entryOffset = 0;
  std::uint32_t entryLength = 0;  // the fixed and the variable part
  std::uint64_t dataOffset = 0;
  std::uint64_t commentOffset = 0;
  std::uint16_t commentLength = 0;
  std::uint64_t nextEntry = 0;
};

struct ZooDirectory {
  bool header = false;                 // a ZOO archive header was found
  int error = 0;                       // 0, or 75 where the header or an entry is damaged
  std::vector<ZooMemberInfo> members;  // in archive order up to any damage,
                                       // deleted ones too
  int major = 0, minor = 0;            // the header's: needed to change the archive
  std::uint8_t generations = 0;        // the header's generations byte, kept by adding
  bool fullHeader = false;             // of 42 bytes, with the comment and generations fields
  std::uint64_t commentOffset = 0;
  std::uint16_t commentLength = 0;
  std::uint64_t endEntry = 0;  // where the entry that ends the chain starts
};

// Reads the directory of an archive of size bytes. An empty file is an
// archive without members.
ZooDirectory ReadZooDirectory(const ReadAt& read, std::uint64_t size);
ZooDirectory ReadZooDirectory(std::string_view archive);

// DOS date and time (local time; 1980 to 2107) of a Unix time.
std::uint16_t DosDate(std::time_t unixTime);
std::uint16_t DosTime(std::time_t unixTime);

// The archive header for entries that start at firstEntry: version 2.0,
// the version needed to change it (each member carries the one needed to
// extract it).
std::string ZooArchiveHeader(std::uint32_t firstEntry, std::uint32_t commentOffset,
                             std::uint16_t commentLength, std::uint8_t generations = 0);

// The type-2 directory entry of a member whose data stands at dataOffset
// (after the 5-byte data mark that follows the entry), the next entry at
// nextEntry: stored, or compressed with method 2 into packedSize bytes.
struct ZooStoredMember {
  std::string_view name;
  std::uint32_t size = 0;
  int method = 0;                // 0 or 2
  std::uint32_t packedSize = 0;  // of method 2
  std::uint16_t dataCrc = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
  std::uint32_t dataOffset = 0;
  std::uint32_t nextEntry = 0;
};
std::string ZooStoredEntry(const ZooStoredMember& member);
// The entry that ends the chain.
std::string ZooEndEntry();
// The 8.3 name stored beside the long one: the base cut to 8 characters,
// the extension to 3.
std::string ZooShortName(std::string_view name);
// Sets the CRC-16 of a type-2 entry (whole, fixed and variable part).
void SetZooEntryCrc(std::string& entry);

// Adds the files to the archive at the host path archivePath, creating it
// when it does not exist; a member of the same name (compared ignoring
// case) is replaced. The archive is appended to in place when no member is
// replaced, its header is of version 2.0 with the generations byte, and
// nothing it points at lies after its last entry; it is rewritten
// otherwise. Either way a failure leaves the old archive as it was.
// Returns 0 or an error number (53 for a missing input file, 75 for a
// damaged archive or a directory, 64 for a name longer than the format
// holds, others as the host reports them).
// Locked and hooked as AddToLzhArchive is: beforeReplace runs before the
// rename, or before the next pointer that links new members in.
int AddToZooArchive(const std::string& archivePath, const std::vector<ArchiveInput>& inputs);
int AddToZooArchive(const std::string& archivePath, const std::vector<ArchiveInput>& inputs,
                    const std::function<void()>& beforeReplace);

// Writes a member's data, expanded (stored, method 1 or method 2), to the
// host path targetPath through a temporary file, replacing what was there
// only when the data is complete, of its listed size and its CRC right. 75
// for a damaged member or a packing method we cannot expand; expansion,
// when given, tells which.
int ExtractZooMember(const std::string& archivePath, const ZooMemberInfo& member,
                     const std::string& targetPath, ZooExpansion* expansion = nullptr);

}  // namespace orbidex
