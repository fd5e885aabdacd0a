// Where the print jobs of a stream begin. Every job the package sends starts
// with a printer reset and the download of its softfont, so a job begins at
// a printer reset (ESC E) that leads, through nothing but commands, to a
// softfont header (ESC ")s#W"); of several resets in a row the first one
// counts. Resets between the pages of one job, which print text before any
// softfont arrives again, begin no job. The first job begins at the stream's
// first byte, so whatever comes before its reset is printed with it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orbidex::render {

struct PrintJob {
  std::size_t begin = 0, end = 0;  // the job's bytes in the stream
};

// At least one job, even for an empty stream.
std::vector<PrintJob> PrintJobsOf(std::string_view stream);

}  // namespace orbidex::render
