// A whole printer stream to a PDF, one page a printed side in stream order,
// and on request to PNG pictures of the same pages. Each print job of the
// stream (see print_jobs.h) is printed from its own reset, as a printer
// starts it; one job can be picked alone. With duplex each job is taken as
// side A of every sheet followed by side B of every sheet, and sheet q's two
// sides are put one after the other, every side on portrait paper as the
// printer lays it, so that a duplex printer turning the sheet as the
// paper-flip guidance says prints the job in one pass. The PDF holds no
// clock time: the same stream gives the same bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "render/png_output.h"
#include "render/render_problems.h"

namespace orbidex::render {

// More sides than any job of the package prints many times over; a stream
// beyond it is damage, not a job.
inline constexpr int kMostSides = 10000;

struct RenderRequest {
  std::string title;  // the document's title in the PDF
  bool duplex = false;
  std::string pngPrefix;     // when not empty: PREFIX-01.png and on
  PngDepth pngDepth = PngDepth::kOneBit;
  int job = 0;               // from 1: that print job alone; 0: all of them
  std::string creationDate;  // for the PDF, "YYYY-MM-DDThh:mm:ssZ"; empty: none
};

struct RenderedJob {
  std::size_t begin = 0;  // the job's first byte in the stream
  int sides = 0;          // what it prints
};

struct RenderOutcome {
  int pages = 0;
  int landscapeSides = 0;  // of the pages, those printed in landscape
  std::vector<std::string> pngFiles;
  std::vector<RenderedJob> jobs;  // every job of the stream, in order
  RenderProblems problems;        // what the stream held that could not be printed
  std::string error;              // why the output is missing or incomplete
};

// The edge a duplex printer turns the sheet on so that page 2 comes behind
// page 1 and both sides stand the same way up. A booklet's two pages lie
// side by side across the long edge of a landscape side: its sheet turns on
// the short edge. Pocket and wallet pages lie side by side on a portrait
// side: their sheet turns on the long edge.
enum class DuplexEdge { kLong, kShort };
DuplexEdge DuplexEdgeOf(const RenderOutcome& outcome);

// False when the output could not be made complete (the error says why);
// problems in the stream alone do not make it fail.
bool RenderStream(std::string_view stream, const RenderRequest& request, std::FILE* pdf,
                  RenderOutcome& outcome);

}  // namespace orbidex::render
