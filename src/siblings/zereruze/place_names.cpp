#include "siblings/zereruze/place_names.h"

#include <vector>

#include "platform/text.h"

namespace orbidex::zereruze {

namespace {

std::vector<std::string> Parts(std::string_view place) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t comma = place.find(',');
    const std::string_view part = TrimBlanks(place.substr(0, comma));
    if (!part.empty()) parts.emplace_back(part);
    if (comma == std::string_view::npos) return parts;
    place.remove_prefix(comma + 1);
  }
}

// The first words of a text that fit whole.
std::string WholeWords(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (!word.empty()) {
      const std::size_t needed = out.size() + (out.empty() ? 0 : 1) + word.size();
      if (needed > width) break;
      if (!out.empty()) out += ' ';
      out += word;
    }
    at = end + 1;
  }
  // A trailing comma or hyphen of a cut text reads as a fault.
  while (!out.empty() && (out.back() == ',' || out.back() == '-')) out.pop_back();
  return out;
}

}  // namespace

std::string PlaceThatFits(std::string_view place, std::size_t width) {
  const std::vector<std::string> parts = Parts(place);
  if (parts.empty()) return {};
  std::string whole = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) whole += ", " + parts[i];
  if (whole.size() <= width) return whole;
  const std::string& town = parts.front();
  if (parts.size() > 1) {
    const std::string_view code = CountryCodeOf(parts.back());
    const std::string shortForm = town + ", " + (code.empty() ? parts.back() : std::string(code));
    if (shortForm.size() <= width) return shortForm;
  }
  return WholeWords(town, width);
}

}  // namespace orbidex::zereruze
