#include "print/typed_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/text.h"

namespace orbidex {

double TypedValue(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0.0;
  double sign = 1.0;
  if (text[at] == '+' || text[at] == '-') {
    if (text[at] == '-') sign = -1.0;
    ++at;
  }
  // Only digits and a decimal point make a number here: no exponent, and
  // no "inf" or "nan" that the library parser would take.
  std::size_t end = at;
  bool point = false;
  while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && !point))) {
    point = point || text[end] == '.';
    ++end;
  }
  double value = 0.0;
  const auto [rest, error] =
      std::from_chars(text.data() + at, text.data() + end, value, std::chars_format::fixed);
  if (rest == text.data() + at) return 0.0;
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when a digit before the point is
    // not 0, otherwise a fraction too small to matter.
    std::string_view whole = text.substr(at, end - at);
    whole = whole.substr(0, whole.find('.'));
    value = whole.find_first_not_of('0') == std::string_view::npos
                ? 0.0
                : std::numeric_limits<double>::max();
  }
  return sign * value;
}

int RoundedWhole(double value) {
  constexpr double kLow = std::numeric_limits<std::int16_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(value, kLow, kHigh)));
}

}  // namespace orbidex
