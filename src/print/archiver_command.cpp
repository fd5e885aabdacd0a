/*
 * Builds the command line for the configured archive method and runs it; an unknown method also
 * yields 0, so 0 alone doesn't prove extraction.
 */
#include "print/archiver_command.h"

#include "platform/command_interpreter.h"

namespace orbidex {

int RunArchiverCall(Shell& shell, ArchiveTask task, std::string_view name,
                    std::string_view outputFile) {
  const auto method = ArchiveMethodNamed(shell.options.archiveMethod);
  if (!method) return 0;
  return shell.os.commands.Run(
      ArchiverCommand(*method, task, shell.options.archiveName, name, outputFile));
}

}  // namespace orbidex
