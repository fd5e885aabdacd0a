// A command interpreter that runs nothing: it records each command, so a
// test can check the command lines a feature builds, and lets the test stand
// in for the program (write the listing an archiver would have written, put
// an extracted file in place).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"

namespace orbidex::test {

class RecordingCommandInterpreter : public CommandInterpreter {
 public:
  int Run(const Command& command) override {
    commands.push_back(command);
    return onRun ? onRun(command) : status;
  }

  // The recorded commands as command lines ("PKZIP -v PLANNERS *.* > PLANNERS.DIR").
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& c : commands) lines.push_back(CommandText(c));
    return lines;
  }

  std::vector<Command> commands;
  std::function<int(const Command&)> onRun;  // the program's part, when set
  int status = 0;                            // returned when onRun is not set
};

}  // namespace orbidex::test
