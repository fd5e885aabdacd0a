// The command interpreter on the Linux host: COPY built in, the DOS
// archivers carried out by the Debian tools, other programs from the search
// path. Nothing is ever read by a shell.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/host_tools/archivers.h"
#include "platform/host_tools/tool_process.h"

namespace orbidex {

struct CommandSettings {
  std::string searchPath;  // ":"-separated directories
  std::chrono::milliseconds timeLimit{60000};
  std::chrono::milliseconds lockWait = kLockWaitLimit;  // see ArchiverSettings
};

// The search path of our environment and a time limit of 60 seconds.
CommandSettings HostCommandSettings();

// Lines for the console's scrolling area.
OutputLines ConsoleOutput(Console& console);

// The interpreter on the host. Built in: COPY A B, by DOS names. A DOS
// archiver name runs a program of that name from the search path (found
// ignoring case) with the arguments as given, or else the Debian tool of its
// method through HostArchivers. Any other name runs a program found on the
// search path (ignoring case, also without ".EXE" or ".COM") or named by a
// DOS path. The search path is looked through once for each name: a
// program installed while the interpreter lives is not seen. Programs run
// in the current directory of files with standard
// input /dev/null; output that is not redirected goes to console, as CP437.
class LinuxCommandInterpreter : public CommandInterpreter {
 public:
  LinuxCommandInterpreter(const DosFiles& files, OutputLines console,
                          CommandSettings settings = HostCommandSettings());

  int Run(const Command& command) override;

  HostArchivers& archivers() { return archivers_; }

 private:
  int Copy(const Command& command, const OutputLines& out);
  int RunArchiver(const Command& command);
  int RunProgram(const std::string& path, const Command& command);
  std::optional<std::string> FindProgram(const std::string& program) const;
  // A program on the search path, found ignoring case; each directory of
  // it is read once a name and current directory.
  std::optional<std::string> FindOnPath(std::string_view name, std::string_view skip) const;
  // Sends the lines a built-in or an archiver adapter wrote to the
  // command's output file or the console.
  int Deliver(const Command& command, const std::string& text);
  void Say(std::string_view line) const;

  const DosFiles& files_;
  OutputLines console_;
  CommandSettings settings_;
  HostArchivers archivers_;
  mutable std::map<std::string, std::optional<std::string>> onPath_;
};

}  // namespace orbidex
