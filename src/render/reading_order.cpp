/*
 * Prints one planner job and turns its sides into page images in reading order. RenderReadingOrder
 * picks the job's bytes and hands them to ReadingPages, which finds the planner size, measures
 * where its pages lie and runs the printer side by side. CutSide moves each side's dots into the
 * two page images that PagesOnSheet names. All the pages stay in memory until the last side has
 * been checked, so a stream that is refused leaves the output file unopened.
 */
#include "render/reading_order.h"

#include <algorithm>

#include "print_layout/planner_shape.h"
#include "render/page_writer.h"
#include "render/pcl_printer.h"
#include "render/print_jobs.h"

namespace orbidex::render {

namespace {

constexpr int kJobSides = 2 * kPlannerSheets;

struct Ink {
  int left, top, right, bottom;  // inclusive; right < left on a blank side
};

// The box starts inside out, so the first black dot sets all four edges and a blank side keeps
// right at -1. Bytes without a dot are passed over whole.
Ink InkOf(const PageImage& side) {
  Ink ink{side.width, side.height, -1, -1};
  if (side.Blank()) return ink;
  const int rowBytes = side.RowBytes();
  for (int y = 0; y < side.height; ++y)
    for (int b = 0; b < rowBytes; ++b)
      if (side.bits[static_cast<std::size_t>(y * rowBytes + b)])
        for (int x = b * 8; x < b * 8 + 8; ++x)
          if (side.Black(x, y)) {
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
          }
  return ink;
}

// Puts the side's dots onto its two pages; returns the dots that lie on
// neither page nor on the fold between them.
int CutSide(const PageImage& side, const PageCut& cut, PageImage& left, PageImage& right) {
  if (side.Blank()) return 0;
  // The first column past the left page. Ink from here up to rightFrom is dropped in every row,
  // even below cut.height, and does not count as off the pages.
  const int foldFrom = cut.leftFrom + cut.width;
  int off = 0;
  const int rowBytes = side.RowBytes();
  for (int y = 0; y < side.height; ++y)
    for (int b = 0; b < rowBytes; ++b) {
      const std::uint8_t dots = side.bits[static_cast<std::size_t>(y * rowBytes + b)];
      if (!dots) continue;
      for (int bit = 0; bit < 8; ++bit) {
        // The high bit is the leftmost dot: 0x20 in byte 3 has bit 2 set, which is column 3 * 8 +
        // 2 = 26.
        if (!((dots >> (7 - bit)) & 1)) continue;
        const int x = b * 8 + bit;
        // The fold line goes with the fold.
        if (x >= foldFrom && x < cut.rightFrom) continue;
        // Both pages start at row 0 of the side, so only the column is shifted. The page images
        // must measure cut.width by cut.height.
        if (y < cut.height && x >= cut.leftFrom && x < foldFrom)
          FillBlack(left, x - cut.leftFrom, y, 1, 1);
        else if (y < cut.height && x >= cut.rightFrom && x < cut.rightFrom + cut.width)
          FillBlack(right, x - cut.rightFrom, y, 1, 1);
        else
          ++off;
      }
    }
  return off;
}

}  // namespace

PageCut PageCutOf(const PlannerSize& size) {
  // The fold line where the printer puts it, with nothing else on the side.
  const std::string stream = std::string(size.pageSetUp) + std::string(size.foldLine) + "\f";
  PclPrinter printer;
  StartPrinter(printer, stream);
  PageImage side;
  NextSide(printer, side);
  const Ink fold = InkOf(side);
  PageCut cut;
  // On a side 2550 dots wide with the line in columns 1275 and 1276, width is 1275, leftFrom 0 and
  // rightFrom 1277. The left page then ends just before the line, whatever the line's thickness.
  cut.width = side.width / 2;
  cut.leftFrom = fold.left - cut.width;
  cut.rightFrom = fold.right + 1;
  // A booklet's pages fill the folded sheet; the smaller sizes' pages take
  // the top of theirs, and the sheet is cut below them.
  cut.height = side.landscape ? side.height : fold.bottom + 1 + fold.top;
  // A line in rows 150 to 2009 of a portrait side gives a height of 2010 + 150 = 2160.
  return cut;
}

const PlannerSize* PlannerSizeOfStream(std::string_view stream, std::string& error) {
  const PlannerSize* found = nullptr;
  // The search goes on after a match, because a second size must be refused. One size set up
  // several times passes here; ReadingPages catches surplus copies by counting sides.
  for (const PlannerSize& size : kPlannerSizes) {
    if (stream.find(size.pageSetUp) == std::string_view::npos) continue;
    if (found) {
      error = "the stream sets up both " + std::string(found->name) + " and " +
              std::string(size.name) + " pages; the reading order takes one planner job";
      return nullptr;
    }
    found = &size;
  }
  if (!found) error = "the stream sets up no planner size; the reading order takes a planner job";
  return found;
}

bool ReadingPages(std::string_view stream, std::vector<PageImage>& pages, RenderProblems& problems,
                  std::string& error) {
  const PlannerSize* size = PlannerSizeOfStream(stream, error);
  if (!size) return false;
  const PageCut cut = PageCutOf(*size);
  // Every page exists before the first side is cut, since one side fills two pages that need not
  // be neighbours. Page n is at index n - 1.
  pages.assign(kPlannerPages, BlankPage(cut.width, cut.height, false));
  PclPrinter printer;
  StartPrinter(printer, stream);
  PageImage side;
  int sides = 0;
  // The limit is tested first, so no side beyond a full job is printed inside the loop.
  for (; sides < kJobSides && NextSide(printer, side); ++sides) {
    // The cut was measured on a side of this size's orientation and would split a side of the
    // other one in the wrong place.
    if (side.landscape != IsLandscape(size->pageSetUp)) {
      problems = printer.problems;
      error = "side " + std::to_string(sides + 1) + " is not printed the way " +
              std::string(size->name) + " sheets are";
      return false;
    }
    // Sides count from 0: side kPlannerSheets is the first of side B and gives sheet 1 again.
    const int sheet = sides % kPlannerSheets + 1;
    const SheetPages on = PagesOnSheet(sides < kPlannerSheets ? kSideA : kSideB, sheet);
    // The message names no side number, so Report gathers the same trouble on several sides into
    // one entry with a count.
    if (CutSide(side, cut, pages[static_cast<std::size_t>(on.left - 1)],
                pages[static_cast<std::size_t>(on.right - 1)]) > 0)
      Report(printer.problems, printer.reader.at,
             "ink off the " + std::string(size->name) +
                 " pages on the side that ends here; the reading order leaves it out");
  }
  // Copied before the next call to NextSide, so that what follows a full job adds no problems to
  // the list.
  problems = printer.problems;
  const bool more = sides == kJobSides && NextSide(printer, side);
  if (sides < kJobSides || more) {
    error = "the reading order takes one copy of one planner job, " + std::to_string(kJobSides) +
            " sides, but the stream prints " +
            (more ? "more than " + std::to_string(kJobSides) : std::to_string(sides)) + " side" +
            (sides == 1 ? "" : "s");
    return false;
  }
  return true;
}

bool RenderReadingOrder(std::string_view stream, const RenderRequest& request, std::FILE* out,
                        RenderOutcome& outcome) {
  outcome = RenderOutcome{};
  // One planner job's pages: the one --job picks, or the stream's only one.
  const std::vector<PrintJob> jobs = PrintJobsOf(stream);
  const std::string held =
      std::to_string(jobs.size()) + (jobs.size() == 1 ? " print job" : " print jobs");
  if (request.job < 0 || static_cast<std::size_t>(request.job) > jobs.size()) {
    outcome.error = "there is no job " + std::to_string(request.job) + ": the stream holds " + held;
    return false;
  }
  // Job 0 is accepted only when there is nothing to choose between.
  if (request.job == 0 && jobs.size() > 1) {
    outcome.error = "the stream holds " + held + "; --job N picks the planner to read";
    return false;
  }
  const PrintJob& job = jobs[request.job == 0 ? 0 : static_cast<std::size_t>(request.job - 1)];
  // From here on the stream is the job alone, so the offsets in its problems count from the job's
  // first byte.
  stream = stream.substr(job.begin, job.end - job.begin);
  std::vector<PageImage> pages;
  if (!ReadingPages(stream, pages, outcome.problems, outcome.error)) return false;
  PdfOutput pdf;
  if (!OpenPdf(pdf, out, request.title, request.creationDate, outcome.error)) return false;
  PageWriter writer{request, pdf, outcome, kPlannerPages};
  for (const PageImage& page : pages)
    if (!writer.Write(page)) return false;
  return ClosePdf(pdf, outcome.error);
}

}  // namespace orbidex::render
