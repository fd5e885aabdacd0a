#include "render/print_jobs.h"

#include "render/pcl_tokens.h"

namespace orbidex::render {

std::vector<PrintJob> PrintJobsOf(std::string_view stream) {
  std::vector<std::size_t> begins{0};
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t reset = kNone;  // the first of the resets since the last text
  bool found = false;
  PclReader reader;
  reader.bytes = stream;
  PclToken token;
  while (NextToken(reader, token)) {
    if (token.kind == TokenKind::kText) {
      reset = kNone;
    } else if (token.kind == TokenKind::kTwoCharacter && token.letter == 'E') {
      if (reset == kNone) reset = token.offset;
    } else if (token.kind == TokenKind::kCommand && token.parameterised == ')' &&
               token.group == 's' && token.letter == 'W' && reset != kNone) {
      // What comes before the first job's reset belongs to that job.
      if (found) begins.push_back(reset);
      found = true;
      reset = kNone;
    }
  }
  std::vector<PrintJob> jobs;
  for (std::size_t i = 0; i < begins.size(); ++i)
    jobs.push_back({begins[i], i + 1 < begins.size() ? begins[i + 1] : stream.size()});
  return jobs;
}

}  // namespace orbidex::render
