// Which planners the planner archive holds. The shell never reads the
// archive itself: the archiver of archiveMethod lists it into PLANNERS.DIR,
// and the planner files are picked out of that listing by their size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Fills shell.fileNames with the planner files the archive holds that match
// pattern ("*.*", "SMITH.*"), all marks " ", at most the table's capacity
// (listingCut tells whether more were listed). PLANNERS.DIR is gone again
// on return. LastErrorCode is 0 unless the last file operation failed.
void ListPlannerArchive(Shell& shell, std::string_view pattern);

// The file name a listing line shows for a planner ("SMITH.B07", upper
// case), or nothing for a line that shows no planner: one without the
// planner size 307840 (or 307,840), or without a name with a ".".
std::optional<std::string> PlannerNameOfListingLine(std::string_view line);

}  // namespace orbidex
