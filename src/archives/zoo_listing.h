// The listing our own ZOO archives get for "ZOO -l", laid out as the ZOO
// program printed it: a line per member with its size, the compression
// factor with "%", the packed size, date, time and the name last, between
// rules, then the totals. No "." stands before a member's name, so the
// archive listing rules find the name by the first dot of its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archives/zoo_archive.h"

namespace orbidex {

// "  307840   0%   307840  20 Dec 26 22:28:00   SMITH.B07".
std::string ZooListingLine(const ZooMemberInfo& member);

// The whole listing of these members of the archive (its DOS name).
std::vector<std::string> ZooListing(std::string_view archiveName,
                                    const std::vector<ZooMemberInfo>& members);

}  // namespace orbidex
