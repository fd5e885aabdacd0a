// The command interpreter: runs a command and waits for it to end. A command
// is a program name, its arguments and an optional file for its standard
// output. Nothing in it is ever read by a shell: each argument reaches the
// program as one argument, however many blanks, ";", "|" or ">" it holds.
#pragma once

#include <string>
#include <vector>

namespace orbidex {

// Exit statuses beyond the program's own, as shells report them.
inline constexpr int kStatusCannotRun = 126;
inline constexpr int kStatusNotFound = 127;
inline constexpr int kStatusKilled = 128 + 9;

struct Command {
  std::string program;                 // "COPY", "PKZIP", "C:\\TOOLS\\LIST.EXE"
  std::vector<std::string> arguments;  // one argument each
  std::string outputFile;              // DOS name for standard output; empty: the console
  bool operator==(const Command&) const = default;
};

// The command as a DOS command line would show it ("PKZIP -v PLANNERS *.* >
// PLANNERS.DIR"), for messages and recordings.
std::string CommandText(const Command& command);

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs the command and returns its exit status: the program's own, or
  // kStatusNotFound when there is no such program (a one-line message says
  // so), kStatusKilled when it ran past the time limit, 1 when a built-in
  // command failed.
  virtual int Run(const Command& command) = 0;
};

}  // namespace orbidex
