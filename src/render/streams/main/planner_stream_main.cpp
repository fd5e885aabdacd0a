// Build tool: the printer stream of one copy of a planner job (side A, then
// side B), from the planner file and the size's softfont, for the sample PDF.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/host_files.h"
#include "render/streams/print_job_streams.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PLANNER-FILE SOFTFONT OUTPUT\n", argv[0]);
    return 2;
  }
  std::string planner, font, stream, error;
  if (!orbidex::ReadHostFile(argv[1], planner) || !orbidex::ReadHostFile(argv[2], font)) {
    std::fprintf(stderr, "%s: cannot read %s or %s\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  if (!orbidex::render::PlannerJobStream(orbidex::SizeLetterOfName(argv[1]), planner, font, stream,
                                         error)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
    return 1;
  }
  const std::string temporary = std::string(argv[3]) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temporary.c_str());
      return 1;
    }
  }
  return std::rename(temporary.c_str(), argv[3]) == 0 ? 0 : 1;
}
