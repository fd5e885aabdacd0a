#include "questionnaire/natal_signs.h"

#include <algorithm>
#include <cmath>

#include "astro/natal_file/natal_file.h"
#include "astro/natal_file/natal_lines.h"

namespace orbidex {

bool ReadNatalSigns(Shell& shell, std::string_view baseName, NatalSigns& natal) {
  constexpr int kLastLine = astro::kNatalLongitudeLine + astro::kBodyCount - 1;
  bool numbers = true;
  const int error = astro::ReadNatalLines(
      shell.os.files, baseName, kLastLine, [&](int line, const std::string& text) {
        if (line == astro::kNatalNameLine) natal.name = text;
        if (line < astro::kNatalLongitudeLine) return true;
        const auto body = static_cast<std::size_t>(line - astro::kNatalLongitudeLine + 1);
        numbers = astro::ReadLeadingLongitude(text, natal.longitudes[body]);
        return numbers;
      });
  return shell.Check(error) && numbers;
}

int SignOfLongitude(float longitude) {
  double degrees = std::fabs(static_cast<double>(longitude));
  if (!std::isfinite(degrees)) return 1;  // no file gives one; see ReadNatalSigns
  if (degrees >= 360.0) degrees = std::fmod(degrees, 360.0);
  // In double, so that the last float below a sign's end stays in its sign.
  return std::clamp(static_cast<int>(degrees / 30.0) + 1, 1, 12);
}

}  // namespace orbidex
