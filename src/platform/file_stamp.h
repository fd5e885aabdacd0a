// What a file was when a program read it, so that a save made much later
// (after the user's editing) can tell whether another run saved the file
// meanwhile, and say so instead of replacing that save without a word.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_files.h"

namespace orbidex {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // a save renames a new file into place
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file a DOS name stands for, a link followed to it; exists false when
// there is none (or the name cannot be resolved).
FileStamp StampOf(const DosFiles& files, std::string_view dosName);

}  // namespace orbidex
