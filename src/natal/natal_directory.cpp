/*
 * Fills the shared file-name table from a directory listing and reads a person's name out of a
 * natal file. The scan appends after natal.count, so slots start at 1 and the caller decides, by
 * resetting the count, whether old entries stay. Both functions report file errors through
 * shell.Check.
 */
#include "natal/natal_directory.h"

#include <algorithm>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "astro/natal_file/natal_lines.h"
#include "platform/errors.h"
#include "ui/texts.h"

namespace orbidex {

std::int16_t ScanNatalDirectory(Shell& shell, std::string_view pattern) {
  FileNameTable& natal = shell.fileNames;
  const std::size_t room =
      static_cast<std::size_t>(FileNameTable::kCapacity - std::max<int>(natal.count, 0));
  // One more than fits, only to learn whether the listing had to be cut.
  std::vector<DirEntry> entries;
  const int error = shell.os.files.List(pattern, entries, room + 1);
  // With room for 3 entries and 5 matches, 4 are asked for; getting 4 proves the cut, and the
  // fourth is dropped below before it could overrun the table.
  natal.listingCut = entries.size() > room;
  natal.namesLeftOut = false;
  if (natal.listingCut) entries.resize(room);

  for (const DirEntry& entry : entries) {
    const std::string_view name = entry.name;
    const std::size_t dot = name.find('.');
    // Without a dot find gives npos, which min turns into 8.
    const std::string_view base = name.substr(0, std::min<std::size_t>(dot, 8));
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1, 3);
    const auto slot = static_cast<std::size_t>(++natal.count);
    natal.names[slot] = FitText(base, 8);
    natal.extensions[slot] = FitText(ext, 3);
    natal.marks[slot] = " ";
    shell.screen().WriteAt(22, 21, natal.names[slot]);
    // Lets F9 and F10 act while a long directory is read.
    shell.keys().Pump();
  }

  // Nothing matching is the listing's ordinary end, not a failure.
  if (error == 0 || error == err::kFileNotFound) return 0;
  // Entries read before the failure stay in the table.
  shell.Check(error);
  return static_cast<std::int16_t>(error);
}

std::string NatalPersonName(Shell& shell, std::string_view baseName) {
  std::string name;
  const int error = astro::ReadNatalLines(shell.os.files, baseName, astro::kNatalNameLine,
                                          [&name](int, const std::string& text) {
                                            name = text;
                                            return true;
                                          });
  // A failed read gives an empty string even if the callback has already stored a name.
  return shell.Check(error) ? name : std::string();
}

}  // namespace orbidex
