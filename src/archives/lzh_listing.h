// The listing our own LZH reading gives for "LHARC l" and "LHARC v", laid
// out as lha (Debian's lhasa) prints it, so that a listing reads the same
// whether lha is installed or not: permissions (or "[generic]"), the
// sizes, the ratio with "%", for v the method and CRC, the stamp and the
// name last, between rules, then the totals.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "archives/lzh_writer.h"

namespace orbidex {

// "-rw-r--r--              307840   5.8% Dec 21 10:44 SMITH.B07". A stamp
// more than half a year from now shows the year in place of the time.
std::string LzhListingLine(const LzhMemberInfo& member, bool verbose, std::time_t now);

// The whole listing of these members.
std::vector<std::string> LzhListing(const std::vector<LzhMemberInfo>& members, bool verbose,
                                    std::time_t now);

}  // namespace orbidex
