#include "print/archiver_command.h"

#include <string>

#include "platform/command_interpreter.h"

namespace orbidex {

void RunArchiverCall(Shell& shell, const ArchiverCalls& calls, std::string_view name,
                     std::string_view outputFile) {
  for (const ArchiverCall& call : calls) {
    if (call.method != shell.options.archiveMethod) continue;
    Command command{std::string(call.program), {}, std::string(outputFile)};
    if (!call.option.empty()) command.arguments.emplace_back(call.option);
    command.arguments.push_back(shell.options.archiveName);
    command.arguments.emplace_back(name);
    shell.os.commands.Run(command);
    return;
  }
}

}  // namespace orbidex
