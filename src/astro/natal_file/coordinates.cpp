/*
 * Parses typed angles and UTC offsets into signed doubles and formats such doubles as text.
 * Latitude and longitude share ParseAngle and FormatAngle and differ only in their compass letters
 * and limit. The parsers write their result only on success, so a caller's value survives a
 * refused text. The formatters round to whole seconds or minutes before they split the value, so
 * no part can come out as 60.
 */
#include "astro/natal_file/coordinates.h"

#include <cmath>

#include "astro/natal_file/text_fields.h"
#include "platform/text.h"

namespace orbidex::astro {

namespace {

constexpr char kDegreeSign = static_cast<char>(248);  // ° in code page 437

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\'' || c == '"' || c == ':' || c == kDegreeSign;
}

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Degrees [minutes [seconds]] with at most one compass letter, which may
// stand after the degrees ("40N43") or at the end ("40 43 N").
bool ParseAngle(std::string_view text, char positive, char negative, double limit,
                double& degrees) {
  double parts[3] = {};
  int count = 0;
  bool signedNumber = false;
  bool negate = false;
  char letter = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const char c = rest.front();
    if (IsSeparator(c)) {
      rest.remove_prefix(1);
      continue;
    }
    const char upper = UpperLetter(c);
    if (upper == positive || upper == negative) {
      // A letter needs a number before it and may come only once, so "N40" and "40N43S" are
      // refused.
      if (letter != 0 || count == 0) return false;
      letter = upper;
      negate = upper == negative;
      rest.remove_prefix(1);
      continue;
    }
    if (count == 3) return false;
    const bool hasSign = c == '+' || c == '-';
    if (hasSign && count > 0) return false;
    double value = 0;
    if (!ReadNumber(rest, value)) return false;
    if (hasSign) {
      signedNumber = true;
      // The sign character is tested too, because a zero has no value below 0: "-0 30" must give
      // -0.5, not 0.5.
      negate = value < 0 || c == '-';
      value = std::fabs(value);
    }
    parts[count++] = value;
  }
  // A sign and a letter could contradict each other, so "-40N" is refused.
  if (count == 0 || (signedNumber && letter != 0)) return false;
  if (count > 1 && (parts[1] >= 60 || (count > 2 && parts[2] >= 60))) return false;
  // Minutes after fractional degrees make no sense.
  if (count > 1 && parts[0] != std::floor(parts[0])) return false;
  const double value = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  // The limit applies to the whole sum, so "90 00 01" is no latitude.
  if (value > limit) return false;
  degrees = negate ? -value : value;
  return true;
}

std::string FormatAngle(double degrees, char positive, char negative) {
  // Rounding the total first carries correctly: 10.99999 degrees are 39599.964 seconds, become
  // 39600 and print as 11 degrees, 00 minutes, 00 seconds. A small negative angle that rounds to
  // zero takes the positive letter.
  const long total = std::lround(std::fabs(degrees) * 3600.0);
  std::string text = std::to_string(total / 3600);
  text += degrees < 0 && total != 0 ? negative : positive;
  text += FormatPadded(static_cast<int>(total / 60 % 60), 2) + "'";
  text += FormatPadded(static_cast<int>(total % 60), 2) + "\"";
  return text;
}

}  // namespace

bool ParseLatitude(std::string_view text, double& degrees) {
  return ParseAngle(text, 'N', 'S', 90.0, degrees);
}

bool ParseLongitude(std::string_view text, double& degrees) {
  return ParseAngle(text, 'E', 'W', 180.0, degrees);
}

std::string FormatLatitude(double degrees) { return FormatAngle(degrees, 'N', 'S'); }
std::string FormatLongitude(double degrees) { return FormatAngle(degrees, 'E', 'W'); }

bool ParseUtcOffset(std::string_view text, double& hours) {
  std::string_view rest = TrimBlanks(text);
  if (rest.size() >= 3) {
    const std::string_view prefix = rest.substr(0, 3);
    if (prefix == "UTC" || prefix == "utc" || prefix == "GMT" || prefix == "gmt")
      rest = TrimBlanks(rest.substr(3));
  }
  if (rest.empty()) return false;
  const bool negative = rest.front() == '-';
  if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
  if (rest.empty() || !IsDigit(rest.front())) return false;
  double value = 0;
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) {
    if (!ParseNumber(rest, value)) return false;
  } else {
    int wholeHours = 0;
    int minutes = 0;
    if (!ParseInteger(rest.substr(0, colon), wholeHours)) return false;
    const std::string_view minuteText = TrimBlanks(rest.substr(colon + 1));
    // Refuses a second sign, as in "5:-30".
    if (minuteText.empty() || !IsDigit(minuteText.front())) return false;
    if (!ParseInteger(minuteText, minutes) || minutes >= 60) return false;
    value = wholeHours + minutes / 60.0;
  }
  if (value > 14.0) return false;
  hours = negative ? -value : value;
  // Negative zero equals 0.0, so this turns the result of "-0" into plain zero.
  if (hours == 0.0) hours = 0.0;
  return true;
}

std::string FormatUtcOffset(double hours) {
  const long minutes = std::lround(std::fabs(hours) * 60.0);
  std::string text(1, hours < 0 && minutes != 0 ? '-' : '+');
  text += FormatPadded(static_cast<int>(minutes / 60), 2) + ":" +
          FormatPadded(static_cast<int>(minutes % 60), 2);
  return text;
}

double RoundToMinute(double hours) {
  const long minutes = std::lround(std::fabs(hours) * 60.0);
  // Adds whole hours and the fraction in the same way as ParseUtcOffset, because a single division
  // of all the minutes could differ in the last bit.
  const double value = static_cast<double>(minutes / 60) + static_cast<double>(minutes % 60) / 60.0;
  return hours < 0 && minutes != 0 ? -value : value;
}

bool IsWholeMinutes(double hours) {
  const double minutes = hours * 60.0;
  // The tolerance is needed because an offset such as 5:20 has no exact double in hours; 5.51
  // hours, or 330.6 minutes, still fails.
  return std::fabs(minutes - std::round(minutes)) < 1e-6;
}

}  // namespace orbidex::astro
