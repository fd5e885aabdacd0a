/*
 * Walks a natal file's lines from the top and hands each to a callback, and parses the longitude
 * that begins a body's line. Reading reports an error number, with 0 for success; parsing reports
 * true or false.
 */
#include "astro/natal_file/natal_lines.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "astro/natal_file/natal_file.h"
#include "platform/text.h"

namespace orbidex::astro {

int ReadNatalLines(const DosFiles& files, std::string_view baseName, int lastLine,
                   const std::function<bool(int line, const std::string& text)>& take) {
  TextReader reader;
  if (const int error = reader.Open(files, NatalFileName(baseName))) return error;
  std::string text;
  for (int line = 1; line <= lastLine; ++line) {
    if (const int error = reader.ReadLine(text)) return error;
    if (!take(line, text)) break;
  }
  return 0;
}

bool ReadLeadingLongitude(std::string_view line, float& longitude) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  // from_chars takes a '-' but not a '+', so a '+' is stepped over here.
  if (at < line.size() && line[at] == '+') ++at;
  const char* first = line.data() + at;
  const char* end = line.data() + line.size();
  const auto [next, error] = std::from_chars(first, end, longitude);
  // from_chars accepts "inf" and "nan", which the finite test turns away. By then longitude may
  // already be overwritten, so it counts only when the result is true.
  if (error != std::errc() || next == first || !std::isfinite(longitude)) return false;
  return next == end || *next == ',' || IsBlank(*next);
}

}  // namespace orbidex::astro
