/*
 * Gathers problems by their text and writes them out as lines, in the order in which each kind
 * first came up.
 */
#include "render/render_problems.h"

namespace orbidex::render {

namespace {

constexpr std::size_t kKindsKept = 40;

}  // namespace

void Report(RenderProblems& problems, std::size_t offset, std::string what) {
  for (RenderProblem& kind : problems.kinds)
    if (kind.what == what) {
      ++kind.count;
      return;
    }
  // Tested after the search, so a kind already kept goes on counting when the list is full. A new
  // kind then only raises leftOut, once for each report.
  if (problems.kinds.size() >= kKindsKept) {
    ++problems.leftOut;
    return;
  }
  problems.kinds.push_back({std::move(what), offset, 1});
}

std::vector<std::string> ProblemLines(const RenderProblems& problems) {
  std::vector<std::string> lines;
  for (const RenderProblem& kind : problems.kinds) {
    std::string line = "byte " + std::to_string(kind.firstOffset) + ": " + kind.what;
    if (kind.count > 1) line += " (" + std::to_string(kind.count) + " times)";
    lines.push_back(line);
  }
  if (problems.leftOut > 0)
    lines.push_back("and " + std::to_string(problems.leftOut) + " more problems of other kinds");
  return lines;
}

}  // namespace orbidex::render
