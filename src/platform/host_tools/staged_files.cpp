#include "platform/host_tools/staged_files.h"

#include <sys/stat.h>

#include <filesystem>

namespace orbidex {

namespace {

namespace fs = std::filesystem;

// Calls take(path, lstat of it) for every entry under dir.
template <typename Take>
void EachEntry(const std::string& dir, Take take) {
  std::error_code ec;
  // The iterator does not descend through a link to a directory.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st;
    if (lstat(it->path().c_str(), &st) == 0) take(it->path(), st);
  }
}

}  // namespace

std::vector<StagedEntry> StagedEntries(const std::string& dir) {
  std::vector<StagedEntry> entries;
  EachEntry(dir, [&entries](const fs::path& path, const struct stat& st) {
    entries.push_back({path.string(), path.filename().string(), S_ISREG(st.st_mode),
                       static_cast<std::uint64_t>(st.st_size)});
  });
  return entries;
}

std::uint64_t StagedBytes(const std::string& dir) {
  std::uint64_t bytes = 0;
  EachEntry(dir, [&bytes](const fs::path&, const struct stat& st) {
    if (S_ISREG(st.st_mode)) bytes += static_cast<std::uint64_t>(st.st_size);
  });
  return bytes;
}

}  // namespace orbidex
