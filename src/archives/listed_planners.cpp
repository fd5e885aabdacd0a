#include "archives/listed_planners.h"

#include "platform/dos_names.h"
#include "platform/text.h"
#include "print_layout/planner_shape.h"

namespace orbidex {

namespace {

constexpr std::size_t kNameWindow = 12;

// The name around the dot at dot (0-based, never the first character).
// Some listings pad the name to eight characters before the dot; others
// show name, dot and extension together after a blank or at the start of
// the line.
std::string_view CandidateAround(std::string_view line, std::size_t dot) {
  std::size_t start = 0;
  if (line[dot - 1] == ' ') {
    start = dot >= 8 ? dot - 8 : 0;
  } else {
    const std::size_t blank = line.rfind(' ', dot - 1);
    start = blank == std::string_view::npos ? 0 : blank + 1;
  }
  return TrimSpaces(line.substr(start, kNameWindow));
}

}  // namespace

bool ShowsPlannerSize(std::string_view line) {
  static const std::string plain = PlannerFileSizeText();
  static const std::string grouped = PlannerFileSizeGrouped();
  return line.find(plain) != std::string_view::npos || line.find(grouped) != std::string_view::npos;
}

std::optional<std::string> PlannerNameOfListingLine(std::string_view line) {
  if (!ShowsPlannerSize(line)) return std::nullopt;
  const std::string upper = DosUpperCase(line);
  std::size_t dot = upper.find('.');
  // A dot in the first column has no name before it.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string_view candidate = CandidateAround(upper, dot);
  // The first dot was a compression ratio's ("99.5%"): the name comes later.
  if (candidate.find('%') != std::string_view::npos) {
    dot = upper.find('.', dot + 1);
    if (dot == std::string::npos) return std::nullopt;
    candidate = CandidateAround(upper, dot);
  }
  // A name too long for the window has lost its dot; it names no planner.
  if (candidate.find('.') == std::string_view::npos) return std::nullopt;
  return std::string(candidate);
}

bool ListingShowsPlanner(std::string_view listing, std::string_view fileName) {
  const std::string wanted = DosUpperCase(fileName);
  if (wanted.empty()) return false;
  const auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    const std::string line = DosUpperCase(listing.substr(start, end - start));
    start = end + 1;
    if (!ShowsPlannerSize(line)) continue;
    for (std::size_t at = line.find(wanted); at != std::string::npos;
         at = line.find(wanted, at + 1)) {
      const std::size_t after = at + wanted.size();
      const bool startsWord =
          at == 0 || separator(line[at - 1]) || line[at - 1] == '/' || line[at - 1] == '\\';
      const bool endsWord = after >= line.size() || separator(line[after]);
      if (startsWord && endsWord) return true;
    }
  }
  return false;
}

}  // namespace orbidex
