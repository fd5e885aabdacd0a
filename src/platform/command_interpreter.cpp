/*
 * Joins a command's program, arguments and output file into one line of text, without adding
 * quotes.
 */
#include "platform/command_interpreter.h"

namespace orbidex {

std::string CommandText(const Command& command) {
  std::string text = command.program;
  for (const auto& a : command.arguments) text += " " + a;
  if (!command.outputFile.empty()) text += " > " + command.outputFile;
  return text;
}

}  // namespace orbidex
