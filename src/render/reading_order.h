// A planner job's printed sides put back in the order a reader turns the
// pages, for reading on a screen: each side is cut at its fold into its two
// pages, and pages 1 to 80 follow one another, each on paper of its own
// size. A booklet sheet folds into pages of half a letter sheet, 5.5 by 8.5
// inches. A pocket or wallet sheet folds into halves of 4.25 inches and is
// cut across below its pages, as far below the fold line's end as the line
// starts below the top of the sheet.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print_layout/print_set_ups.h"
#include "render/page_image.h"
#include "render/render_problems.h"
#include "render/render_stream.h"

namespace orbidex::render {

// Where a size's two pages lie on a printed side, in the side's dots: the
// columns [leftFrom, leftFrom + width) and [rightFrom, rightFrom + width),
// the rows [0, height). The fold line lies between them, on neither page.
struct PageCut {
  int leftFrom = 0;
  int rightFrom = 0;
  int width = 0;
  int height = 0;
};
PageCut PageCutOf(const PlannerSize& size);

// The planner size whose page set-up the stream sends; nullptr with the
// reason when it sends none, or those of more than one size.
const PlannerSize* PlannerSizeOfStream(std::string_view stream, std::string& error);

// Pages 1 to 80 of a stream of one copy of one planner job (side A of every
// sheet, then side B); false with the reason when the stream is none. What
// it holds that cannot be printed goes into problems, and so does ink that
// lies off the pages, which is left out.
bool ReadingPages(std::string_view stream, std::vector<PageImage>& pages, RenderProblems& problems,
                  std::string& error);

// The reading order's pages as a PDF, and as PNG pictures on request; the
// request's duplex does not apply. False when the output could not be made
// complete (the error says why).
bool RenderReadingOrder(std::string_view stream, const RenderRequest& request, std::FILE* pdf,
                        RenderOutcome& outcome);

}  // namespace orbidex::render
