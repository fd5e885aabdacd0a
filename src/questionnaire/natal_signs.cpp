#include "questionnaire/natal_signs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "natal/natal_directory.h"

namespace orbidex {

namespace {

constexpr int kFirstBodyLine = 25;
constexpr int kLastLine = kFirstBodyLine + kNatalBodies - 1;  // 34

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A number followed by a text: "  240.109244, Sun ..." gives 240.109244.
bool LeadingNumber(std::string_view line, float& value) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at < line.size() && line[at] == '+') ++at;
  const char* first = line.data() + at;
  const char* end = line.data() + line.size();
  const auto [next, error] = std::from_chars(first, end, value);
  if (error != std::errc() || next == first || !std::isfinite(value)) return false;
  return next == end || *next == ',' || IsBlank(*next);
}

}  // namespace

bool ReadNatalSigns(Shell& shell, std::string_view baseName, NatalSigns& natal) {
  TextReader reader;
  if (!shell.Check(reader.Open(shell.os.files, NatalFileName(baseName)))) return false;
  std::string line;
  for (int n = 1; n <= kLastLine; ++n) {
    if (!shell.Check(reader.ReadLine(line))) return false;
    if (n == 1) natal.name = line;
    if (n < kFirstBodyLine) continue;
    if (!LeadingNumber(line, natal.longitudes[n - kFirstBodyLine + 1])) return false;
  }
  return true;
}

int SignOfLongitude(float longitude) {
  double degrees = std::fabs(static_cast<double>(longitude));
  if (!std::isfinite(degrees)) return 1;  // no file gives one; see ReadNatalSigns
  if (degrees >= 360.0) degrees = std::fmod(degrees, 360.0);
  // In double, so that the last float below a sign's end stays in its sign.
  return std::clamp(static_cast<int>(degrees / 30.0) + 1, 1, 12);
}

}  // namespace orbidex
