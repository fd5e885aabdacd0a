// Program output as lines: what the host tools print and what our own
// archive code lists reach the console and the output files this way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orbidex {

// Receives output one line at a time, without its line end.
using OutputLines = std::function<void(std::string_view line)>;

// Cuts a byte stream into lines. LF ends a line; a CR before LF is dropped,
// any other CR starts the line over, as a terminal would show it.
class LineSplitter {
 public:
  void Feed(std::string_view bytes, const OutputLines& out);
  // Hands out a last line that had no line end.
  void Finish(const OutputLines& out);

 private:
  std::string pending_;
  bool carriageReturn_ = false;
};

// A host tool's output line as the console shows it: tabs expanded, UTF-8
// turned into CP437.
std::string ConsoleLine(std::string_view hostLine);

}  // namespace orbidex
