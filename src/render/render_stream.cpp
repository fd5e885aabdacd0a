#include "render/render_stream.h"

#include "render/page_writer.h"
#include "render/pcl_printer.h"

namespace orbidex::render {

namespace {

// Runs the stream through once to learn how many sides it prints and what
// it holds that cannot be printed.
int CountSides(std::string_view stream, RenderProblems& problems) {
  PclPrinter printer;
  StartPrinter(printer, stream);
  PageImage side;
  int sides = 0;
  while (sides <= kMostSides && NextSide(printer, side)) ++sides;
  problems = printer.problems;
  return sides;
}

struct Emitter {
  PageWriter writer;

  bool Emit(PageImage side) {
    if (side.landscape) ++writer.outcome.landscapeSides;
    if (writer.request.duplex && side.landscape) side = TurnedOntoPortraitPaper(side);
    return writer.Write(side);
  }
};

}  // namespace

DuplexEdge DuplexEdgeOf(const RenderOutcome& outcome) {
  return outcome.landscapeSides * 2 >= outcome.pages ? DuplexEdge::kShort : DuplexEdge::kLong;
}

bool RenderStream(std::string_view stream, const RenderRequest& request, std::FILE* out,
                  RenderOutcome& outcome) {
  outcome = RenderOutcome{};
  int count = CountSides(stream, outcome.problems);
  if (count > kMostSides) {
    Report(outcome.problems, stream.size(),
           "the stream prints more than " + std::to_string(kMostSides) +
               " sides; the sides after that are left out");
    count = kMostSides;
  }
  if (count == 0) {
    outcome.error = "the stream prints no side";
    return false;
  }
  if (request.duplex && count % 2 != 0) {
    outcome.error =
        "duplex needs side A of every sheet and then side B of every sheet, but the "
        "stream prints " +
        std::to_string(count) + " sides";
    return false;
  }
  PdfOutput pdf;
  if (!OpenPdf(pdf, out, request.title, outcome.error)) return false;
  Emitter emitter{{request, pdf, outcome, count}};
  PclPrinter front, back;
  StartPrinter(front, stream);
  PageImage side;
  if (!request.duplex) {
    while (outcome.pages < count && NextSide(front, side))
      if (!emitter.Emit(std::move(side))) return false;
  } else {
    // The back printer runs ahead by side A of every sheet.
    StartPrinter(back, stream);
    for (int skipped = 0; skipped < count / 2; ++skipped) NextSide(back, side);
    for (int sheet = 0; sheet < count / 2; ++sheet) {
      NextSide(front, side);
      if (!emitter.Emit(std::move(side))) return false;
      NextSide(back, side);
      if (!emitter.Emit(std::move(side))) return false;
    }
  }
  return ClosePdf(pdf, outcome.error);
}

}  // namespace orbidex::render
