// ZOO commands carried out on our own archives, for hosts without a zoo
// program: the listing laid out as ZOO printed it (zoo_listing.h) and the
// extraction of stored members; members are added by AddToZooArchive.
// Messages go to say; the lines the ZOO program wrote go to out. Both
// return 0, or 1 when the archive or a member is missing, damaged or
// cannot be written; an extraction whose members all failed for one reason
// gives kStatusUnknownMethod or kStatusDamagedMember (archiver_commands.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "platform/output_lines.h"

namespace orbidex {

// Lists the live members whose base name matches a pattern.
int ListOwnZoo(const DosFiles& files, std::string_view archiveName,
               const std::vector<std::string>& patterns, const OutputLines& out,
               const OutputLines& say);

// Extracts the live members matching the name or pattern into the
// current directory: an exact name lands under that name, members matched
// by a wildcard under their own base names, upper-cased either way; of
// members of the same name the last one counts.
int ExtractOwnZoo(const DosFiles& files, std::string_view archiveName, std::string_view memberName,
                  const OutputLines& out, const OutputLines& say);

}  // namespace orbidex
