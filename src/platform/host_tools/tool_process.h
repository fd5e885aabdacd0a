// Running a host program for the command interpreter. Arguments go to the
// program as they are (posix_spawn, never a shell); standard input is
// /dev/null, so a program that asks a question reads end of file instead of
// waiting; a program still running at the time limit is killed with its
// process group.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/output_lines.h"

namespace orbidex {

struct ToolRun {
  std::string program;                 // host path of the executable
  std::vector<std::string> arguments;  // after argv[0], each one argument
  std::string directory;               // the child's working directory; empty: ours
  // Where standard output goes: to the descriptor outputFd (the caller's,
  // left open) when it is set, else into ToolResult::output when capture is
  // set, else to the output lines together with standard error.
  int outputFd = -1;
  bool capture = false;
  std::chrono::milliseconds timeLimit{60000};
  // Looked at every few milliseconds while the program runs; when it
  // returns false the program is killed with its process group.
  std::function<bool()> keepGoing;
};

struct ToolResult {
  int status = 0;  // exit status, 128 + signal, or one of the above
  bool started = false;
  std::string output;    // standard output when captured
  bool stopped = false;  // killed because keepGoing returned false
};

// Runs the program and waits for it. Standard error always goes to show.
ToolResult RunTool(const ToolRun& run, const OutputLines& show);

// The first executable called name in the directories of searchPath (":"
// separated; an empty entry is currentDirectory). With ignoreCase, the first
// entry whose name equals name but for case, an exact spelling preferred
// within a directory; entries spelled exactly like skip are passed over.
std::optional<std::string> FindExecutable(std::string_view searchPath, std::string_view name,
                                          bool ignoreCase, const std::string& currentDirectory,
                                          std::string_view skip = {});

}  // namespace orbidex
