// What a host tool left in its staging directory, seen without following a
// link: an archive may hold links, directories or devices, and a member may
// inflate past the size its listing showed. Only regular files are ever
// taken out of a staging directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbidex {

struct StagedEntry {
  std::string path;  // host path inside the staging directory
  std::string name;  // its last component
  bool regular = false;
  std::uint64_t size = 0;
};

// Every entry under dir, at any depth, in no particular order; links are
// entries, never followed.
std::vector<StagedEntry> StagedEntries(const std::string& dir);

// The length of the regular files under dir together: what the tool has
// written so far.
std::uint64_t StagedBytes(const std::string& dir);

}  // namespace orbidex
