/*
 * Reads files up to a caller's limit and turns error numbers into message text, both working with
 * the same numbers, where 0 means success.
 */
#include "siblings/common/file_texts.h"

#include <array>
#include <utility>

#include "platform/errors.h"

namespace orbidex::siblings {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 10> kErrorWords = {{
    {err::kFileNotFound, "file not found"},
    {err::kPathNotFound, "path not found"},
    {err::kPermissionDenied, "permission denied"},
    {err::kPathFileAccess, "path/file access error"},
    {err::kDiskFull, "disk full"},
    {err::kInputPastEnd, "input past end of file"},
    {err::kBadFileName, "bad file name"},
    {err::kTooManyFiles, "too many files"},
    {err::kDiskMedia, "disk-media error"},
    {err::kDeviceIo, "device I/O error"},
}};

}  // namespace

int ReadWholeFile(const DosFiles& files, std::string_view dosName, std::string& bytes,
                  std::int64_t limit) {
  // Cleared first, so a failed open or length query leaves no earlier contents behind.
  bytes.clear();
  RawFile file;
  int error = file.Open(files, dosName);
  if (error != 0) return error;
  std::int64_t length = 0;
  error = file.Length(length);
  if (error != 0) return error;
  // A longer file is cut, not refused: with a limit of 65536, a 70000-byte file yields its first
  // 65536 bytes and no error.
  if (length > limit) length = limit;
  return file.ReadAt(0, static_cast<std::size_t>(length), bytes);
}

std::string ErrorText(int error) {
  for (const auto& [number, words] : kErrorWords)
    if (number == error) return std::string(words) + " (" + std::to_string(error) + ")";
  // An unlisted number still reaches the user, without words.
  return "error " + std::to_string(error);
}

}  // namespace orbidex::siblings
