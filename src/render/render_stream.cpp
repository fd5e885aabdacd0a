/*
 * Goes through the stream twice: CountSides prints each job to learn its number of sides, then
 * Emitter prints the jobs again and passes the sides to the page writer. The counts are needed
 * first, because an empty job or an odd number of sides under duplex is refused before the PDF is
 * opened, and the writer is given the total. Sides are made and written one at a time, so a long
 * stream is never held as images.
 */
#include "render/render_stream.h"

#include <algorithm>

#include "render/page_writer.h"
#include "render/pcl_printer.h"
#include "render/print_jobs.h"

namespace orbidex::render {

namespace {

// A printer that has just been switched on, at the job's first byte.
void StartJob(PclPrinter& printer, std::string_view stream, const PrintJob& job) {
  // The stream is cut at the job's end but not at its beginning; moving the reader instead keeps
  // problem offsets counted from the start of the whole stream.
  StartPrinter(printer, stream.substr(0, job.end));
  printer.reader.at = job.begin;
}

// Runs each job through once to learn how many sides it prints and what it
// holds that cannot be printed; no more than `most` sides in all.
int CountSides(std::string_view stream, const std::vector<PrintJob>& jobs, int most,
               std::vector<int>& sides, RenderProblems& problems) {
  int total = 0;
  PclPrinter printer;
  for (const PrintJob& job : jobs) {
    StartJob(printer, stream, job);
    // One list travels through the printers of all jobs, so a problem that two jobs share stays
    // one entry.
    printer.problems = std::move(problems);
    PageImage side;
    int count = 0;
    while (total + count <= most && NextSide(printer, side)) ++count;
    problems = std::move(printer.problems);
    sides.push_back(count);
    total += count;
  }
  // Counting stops one side past the limit, which tells the caller that there was more. With a
  // limit of 10000, jobs of 6000 and 5000 sides count as 6000 and 4001.
  return total;
}

struct Emitter {
  PageWriter writer;

  bool Emit(PageImage side) {
    // Counted before the side is turned, because DuplexEdgeOf needs the layout as printed.
    if (side.landscape) ++writer.outcome.landscapeSides;
    if (writer.request.duplex && side.landscape) side = TurnedOntoPortraitPaper(side);
    return writer.Write(side);
  }

  // One job's sides, `sides` of them.
  bool EmitJob(std::string_view stream, const PrintJob& job, int sides) {
    // Two printers read the same job at different places. Their problems are not collected, as
    // CountSides has already reported them.
    PclPrinter front, back;
    StartJob(front, stream, job);
    PageImage side;
    if (!writer.request.duplex) {
      for (int n = 0; n < sides && NextSide(front, side); ++n)
        if (!Emit(std::move(side))) return false;
      return true;
    }
    // The back printer runs ahead by side A of every sheet.
    StartJob(back, stream, job);
    // With 40 sides the back printer skips 20, and the order written is 1, 21, 2, 22 and so on.
    for (int skipped = 0; skipped < sides / 2; ++skipped) NextSide(back, side);
    for (int sheet = 0; sheet < sides / 2; ++sheet) {
      NextSide(front, side);
      if (!Emit(std::move(side))) return false;
      NextSide(back, side);
      if (!Emit(std::move(side))) return false;
    }
    return true;
  }
};

}  // namespace

DuplexEdge DuplexEdgeOf(const RenderOutcome& outcome) {
  return outcome.landscapeSides * 2 >= outcome.pages ? DuplexEdge::kShort : DuplexEdge::kLong;
}

bool RenderStream(std::string_view stream, const RenderRequest& request, std::FILE* out,
                  RenderOutcome& outcome) {
  outcome = RenderOutcome{};
  std::vector<PrintJob> jobs = PrintJobsOf(stream);
  if (request.job < 0 || static_cast<std::size_t>(request.job) > jobs.size()) {
    outcome.error = "there is no job " + std::to_string(request.job) + ": the stream holds " +
                    std::to_string(jobs.size()) + (jobs.size() == 1 ? " print job" : " print jobs");
    return false;
  }
  std::vector<int> sides;
  int count = CountSides(stream, jobs, kMostSides, sides, outcome.problems);
  if (count > kMostSides) {
    Report(outcome.problems, stream.size(),
           "the stream prints more than " + std::to_string(kMostSides) +
               " sides; the sides after that are left out");
    *std::find_if(sides.rbegin(), sides.rend(), [](int n) { return n > 0; }) -= count - kMostSides;
    count = kMostSides;
  }
  // Filled before the jobs are narrowed to the picked one, so the outcome lists them all.
  for (std::size_t j = 0; j < jobs.size(); ++j) outcome.jobs.push_back({jobs[j].begin, sides[j]});
  // Uses the requested number when there is one, because a picked job has index 0 by the time it
  // is named.
  const auto name = [&request, &jobs](std::size_t j) {
    if (request.job > 0) return "job " + std::to_string(request.job);
    return jobs.size() == 1 ? std::string("the stream") : "job " + std::to_string(j + 1);
  };
  if (request.job > 0) {
    const std::size_t picked = static_cast<std::size_t>(request.job - 1);
    jobs = {jobs[picked]};
    sides = {sides[picked]};
    count = sides.front();
  }
  if (count == 0) {
    outcome.error = name(0) + " prints no side";
    return false;
  }
  // Each job must be even by itself; two odd jobs with an even total would still pair wrong sides.
  if (request.duplex)
    for (std::size_t j = 0; j < jobs.size(); ++j)
      if (sides[j] % 2 != 0) {
        outcome.error = "duplex needs side A of every sheet and then side B of every sheet, but " +
                        name(j) + " prints " + std::to_string(sides[j]) + " sides";
        return false;
      }
  PdfOutput pdf;
  if (!OpenPdf(pdf, out, request.title, request.creationDate, outcome.error)) return false;
  Emitter emitter{{request, pdf, outcome, count}};
  for (std::size_t j = 0; j < jobs.size(); ++j)
    if (!emitter.EmitJob(stream, jobs[j], sides[j])) return false;
  return ClosePdf(pdf, outcome.error);
}

}  // namespace orbidex::render
