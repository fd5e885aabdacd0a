// Which planners the planner archive holds. The shell never reads the
// archive itself: the archiver of archiveMethod lists it into PLANNERS.DIR,
// and the planner files are picked out of that listing by their size
// (archives/listed_planners.h).
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Fills shell.fileNames with the planner files the archive holds that match
// pattern ("*.*", "SMITH.*"), all marks " ", at most the table's capacity
// (listingCut tells whether more were listed; namesLeftOut whether the
// archiver left out members whose names DOS cannot hold). PLANNERS.DIR is
// gone again on return. LastErrorCode is 0 unless the last file operation failed.
void ListPlannerArchive(Shell& shell, std::string_view pattern);

}  // namespace orbidex
