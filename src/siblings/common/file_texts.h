// Reading a whole file and telling the user why a file operation failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace orbidex::siblings {

// The most of each kind of file the programs read, many times what the
// package ever writes there, so that a stray huge file under one of these
// names costs a moment and little memory instead of the machine's.
inline constexpr std::int64_t kNatalFileLimit = 256 * 1024;           // written: about 6 KB
inline constexpr std::int64_t kPositionsFileLimit = 2 * 1024 * 1024;  // a year: about 300 KB
inline constexpr std::int64_t kBatchListLimit = 64 * 1024;            // 512 names: 5 KB
inline constexpr std::int64_t kHolidaysFileLimit = 256 * 1024;        // the package's: 1.5 KB
inline constexpr std::int64_t kListingLimit = 1024 * 1024;            // an archive's listing
inline constexpr std::int64_t kAtlasFileLimit = 16 * 1024 * 1024;     // the package's: about 2 MB

// Reads a regular file's bytes, at most limit of them (what lies beyond is
// not read); 0 or the error number.
int ReadWholeFile(const DosFiles& files, std::string_view dosName, std::string& bytes,
                  std::int64_t limit);

// "permission denied (70)": the error number in words, for the messages.
std::string ErrorText(int error);

}  // namespace orbidex::siblings
