// Starting the package's sibling programs. The program is a host path the
// caller has already found; the tail reaches it as its one argument, bytes
// unchanged (no shell ever sees it), or as no argument at all when it is
// empty. The child inherits our current directory and environment.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace orbidex {

// The host file of a program path given without extension, as the system
// names programs (C:\ORBIDEX\DOVOZIRI): the path with ".EXE" when that
// opens for reading, else the bare path, since host executables carry no
// extension (DOVOZIRI.EXE finds "dovoziri"). Names match case-insensitively.
// Returns 0 and the host path, or the error of opening the ".EXE" file.
int FindProgramFile(const DosFiles& files, std::string_view programPath, std::string& hostPath);

class Processes {
 public:
  virtual ~Processes() = default;

  // Runs the program as a child sharing the terminal and waits for it to
  // end. The caller hands the terminal over around the call. Neither the
  // exit status nor a failure to start is reported: the shell goes on as if
  // the program had run, and no child is ever left unreaped.
  virtual void RunAndWait(const std::string& hostProgram, const std::string& tail) = 0;

  // Replaces this process by the program (exec), the terminal restored
  // first. Returns only when that failed, with the error number (never 0),
  // the terminal taken back.
  virtual int HandOver(const std::string& hostProgram, const std::string& tail) = 0;
};

}  // namespace orbidex
