// LHARC commands carried out on LZH archives by our own code, for hosts
// without lha: the listing laid out as lha prints it (lzh_listing.h) and the
// extraction of stored, -lh5-, -lh6- and -lh7- members; members are added
// by AddToLzhArchive. Messages go to say; the listing lines to out. Both
// return 0, or 1 when the archive or a member is missing, damaged or
// cannot be written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archives/lzh_writer.h"
#include "platform/dos_files.h"
#include "platform/output_lines.h"

namespace orbidex {

// Lists the members whose base name matches a pattern.
int ListOwnLzh(const DosFiles& files, std::string_view archiveName,
               const std::vector<std::string>& patterns, bool verbose, const OutputLines& out,
               const OutputLines& say);

// Extracts the members matching the name or pattern into the current
// directory, named as ExtractOwnZoo names them.
int ExtractOwnLzh(const DosFiles& files, std::string_view archiveName, std::string_view memberName,
                  const OutputLines& out, const OutputLines& say);

// Writes a member's original data to the host path targetPath through a
// temporary file, replacing what was there only when the data is complete
// and its CRC right. 75 for a damaged member, 1 for a method we cannot
// expand.
int ExtractLzhMember(const std::string& archivePath, const LzhMemberInfo& member,
                     const std::string& targetPath);

}  // namespace orbidex
