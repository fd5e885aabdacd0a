// What a stream held that the renderer could not print as a printer would:
// unknown commands, damaged softfonts, a stream cut off. Each kind of problem
// is kept once, with where it first happened and how often, so that a stream
// of random bytes gives a short report.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orbidex::render {

struct RenderProblem {
  std::string what;  // a sentence without the byte offset
  std::size_t firstOffset = 0;
  int count = 0;
};

struct RenderProblems {
  std::vector<RenderProblem> kinds;
  int leftOut = 0;  // problems of kinds beyond the ones kept
};

void Report(RenderProblems& problems, std::size_t offset, std::string what);

// One line a problem: "byte 1234: ... (5 times)".
std::vector<std::string> ProblemLines(const RenderProblems& problems);

}  // namespace orbidex::render
