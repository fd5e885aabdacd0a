/*
 * Writes and reads numbers for text files with to_chars and from_chars, which ignore the locale.
 * The Read functions consume a number from the front of a view and leave the rest to the caller;
 * the Parse functions build on them and demand that nothing but blanks follows. On failure both
 * the view and the output value keep what they held.
 */
#include "astro/natal_file/text_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orbidex::astro {

std::string FormatFixed(double value, int decimals) {
  char buffer[64];
  if (value == 0.0) value = 0.0;  // no "-0.000"
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  std::string text(buffer, result.ptr);
  // A negative value that rounds to zero should not keep its minus sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string FormatSigned(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  // FormatFixed has already dropped the minus from a value that rounds to zero, so -0.0000001 with
  // 6 decimals gives "+0.000000".
  if (text[0] != '-') text.insert(0, 1, '+');
  return text;
}

std::string FormatPadded(int value, int width) {
  // Widened before negating, since the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  // The sign stands outside the width: -7 at width 2 gives "-07".
  return value < 0 ? "-" + digits : digits;
}

bool ReadNumber(std::string_view& text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // from_chars takes no sign of its own and would take "inf" and "nan".
  if (i >= text.size() || !(IsDigit(text[i]) || text[i] == '.')) return false;
  double parsed = 0;
  const char* first = text.data() + i;
  // The fixed format stops at an 'E', so "74E30" gives 74 and leaves "E30" in text.
  const auto result =
      std::from_chars(first, text.data() + text.size(), parsed, std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  return true;
}

bool ReadInteger(std::string_view& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !IsDigit(text[i])) return false;
  long long parsed = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), parsed);
  // The limit keeps the cast to int in range; digits beyond long long fail through ec.
  if (result.ec != std::errc() || parsed > 1'000'000'000) return false;
  value = static_cast<int>(negative ? -parsed : parsed);
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  return true;
}

bool ParseNumber(std::string_view text, double& value) {
  std::string_view rest = text;
  double parsed = 0;
  if (!ReadNumber(rest, parsed) || !TrimBlanks(rest).empty()) return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view text, int& value) {
  std::string_view rest = text;
  int parsed = 0;
  if (!ReadInteger(rest, parsed) || !TrimBlanks(rest).empty()) return false;
  value = parsed;
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      // The last field has no comma after it. An empty line gives one empty field, and "a,,b"
      // gives "a", "" and "b".
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

double RoundMicro(double value) { return std::round(value * 1e6) / 1e6; }

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

}  // namespace orbidex::astro
