#include "siblings/zereruze/place_names.h"

#include <vector>

#include "platform/text.h"
#include "siblings/zereruze/page_builders.h"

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

// The first words of a text that fit whole: the wrapper's first line, when
// its last word is not one the wrapper had to cut.
std::string WholeWords(const std::string& text, std::size_t width) {
  const std::vector<std::string> lines = WrapText(text, static_cast<int>(width));
  if (lines.empty()) return {};
  std::string first = lines.front();
  const std::vector<std::string> all = WrapText(text, static_cast<int>(text.size()));
  const std::string whole = all.empty() ? std::string() : all.front();
  // The text's words, one blank apart, start with the line and go on with a
  // blank or end there.
  if (whole.compare(0, first.size(), first) != 0 ||
      (whole.size() > first.size() && whole[first.size()] != ' '))
    return {};
  // A trailing comma or hyphen of a cut text reads as a fault.
  while (!first.empty() && (first.back() == ',' || first.back() == '-')) first.pop_back();
  return first;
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
