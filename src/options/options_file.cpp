#include "options/options_file.h"

#include <vector>

#include "platform/dos_files.h"
#include "platform/errors.h"
#include "ui/colours.h"

namespace orbidex {

namespace {

// Splits a line into fields as the options reader sees them: a field ends at
// a comma or the end of the line, leading blanks are skipped, and a field
// that begins with a double quote runs to the next double quote (what
// follows it up to the comma is dropped).
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t comma;
    if (i < line.size() && line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) close = line.size();
      fields.push_back(line.substr(i + 1, close - i - 1));
      comma = line.find(',', close);
    } else {
      comma = line.find(',', i);
      fields.push_back(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
    }
    if (comma == std::string::npos) return fields;
    i = comma + 1;
  }
}

// The options line is some 100 bytes; a hand-edited file a few lines more.
// What lies beyond this is no options file and is not read.
constexpr std::int64_t kOptionsFileLimit = 64 * 1024;

struct ValueKey {
  const char* key;
  std::string OptionsRecord::*field;
};

}  // namespace

void ApplyOptionsField(Shell& shell, std::string field) {
  field += '/';
  // The value keys, in the order they are looked for; /M comes second.
  static const ValueKey kBefore[] = {{"/V:", &OptionsRecord::optionsVersion}};
  static const ValueKey kAfter[] = {{"/A:", &OptionsRecord::archiveName},
                                    {"/E:", &OptionsRecord::programDirectory},
                                    {"/F:", &OptionsRecord::fontDirectory},
                                    {"/Z:", &OptionsRecord::archiveMethod}};
  auto take = [&](const ValueKey& k) {
    const std::size_t p = field.find(k.key);
    if (p == std::string::npos) return;
    const std::size_t start = p + 3;
    const std::size_t end = field.find('/', start);  // always found: '/' appended
    shell.options.*k.field = field.substr(start, end - start);
  };
  for (const auto& k : kBefore) take(k);
  if (field.find("/M") != std::string::npos) {
    shell.options.colourDisplay = false;
    ApplyColourScheme(shell);
  }
  for (const auto& k : kAfter) take(k);
}

void LoadOptions(Shell& shell) {
  OptionsRecord& o = shell.options;
  o.colourDisplay = true;
  ApplyColourScheme(shell);
  // The display probe: a terminal that cannot show colour gets monochrome.
  if (!shell.os.display.CanShowColour()) {
    o.colourDisplay = false;
    ApplyColourScheme(shell);
  }
  o.archiveName = "PLANNERS";
  o.archiveMethod = "LZH";

  TextReader file;
  if (!shell.Check(file.Open(shell.os.files, kOptionsFileName, kOptionsFileLimit))) return;
  std::string line;
  for (;;) {
    const int error = file.ReadLine(line);
    if (error == err::kInputPastEnd) break;
    // A failed read is recorded and reading goes on; the reader ends after a
    // failure of the disk itself, so this cannot go round for ever.
    if (!shell.Check(error)) continue;
    for (std::string& field : SplitFields(line)) ApplyOptionsField(shell, std::move(field));
  }
  file.Close();
}

std::string OptionsLine(const OptionsRecord& o) {
  std::string line = o.colourDisplay ? "" : "/M";
  line += "/A:" + o.archiveName;
  line += "/E:" + o.programDirectory;
  line += "/F:" + o.fontDirectory;
  line += "/Z:" + o.archiveMethod;
  line += "/V:" + o.optionsVersion;
  return line;
}

void SaveOptions(Shell& shell) {
  shell.Check(shell.os.files.ReplaceFile(kOptionsFileName, OptionsLine(shell.options) + "\r\n"));
}

}  // namespace orbidex
