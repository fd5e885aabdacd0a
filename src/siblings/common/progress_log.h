// The progress screen of the batch programs: a heading on row 3, a line per
// person scrolling beneath it, and, when something went wrong, a summary on
// the last row and a wait for a key before the shell comes back.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex::siblings {

class ProgressLog {
 public:
  // The name column: a base name and two blanks.
  static constexpr int kNameWidth = 10;

  explicit ProgressLog(Shell& shell) : shell_(shell) {}

  // The busy banner, the heading on row 3 and the scrolling rows below it.
  void Start(std::string_view heading);
  // A new line: the name column, then what is being done.
  void Begin(std::string_view name, std::string_view text);
  // More of the current line, in the normal colours.
  void Say(std::string_view text);
  // What went wrong on the current line, in the attention colours.
  void Problem(std::string_view reason);
  // When all went well, a beep and back to the caller at once. Otherwise the
  // banner says so, the summary sentence ("3 planners built.") stands on the
  // last row, and a key is waited for.
  void Finish(bool allWell, std::string_view summary);

 private:
  Shell& shell_;
  bool started_ = false;
};

// The first letter in lower case, so that a reader's message ("Bad date.")
// can go on a sentence; a word in capitals ("PLANNERS ...") stays as it is.
std::string LowerFirst(std::string text);

}  // namespace orbidex::siblings
