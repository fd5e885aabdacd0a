#include "archives/archive_listing.h"

#include "platform/dos_files.h"
#include "platform/output_lines.h"
#include "platform/text.h"

namespace orbidex {

namespace {

// The words of a line with where each starts.
struct Word {
  std::size_t start;
  std::string_view text;
};

std::vector<Word> Words(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back({start, line.substr(start, i - start)});
  }
  return words;
}

// The rest of the line from word n on (which starts with no blank): names
// may hold blanks.
std::optional<std::string> FromWord(const std::vector<Word>& words, std::string_view line,
                                    std::size_t n) {
  if (n >= words.size()) return std::nullopt;
  return std::string(TrimBlanks(line.substr(words[n].start)));
}

// lha's compression ratio ("100.0%", "******" for an empty file) follows
// the size and is the first word that looks like one.
std::optional<std::size_t> LhaRatioWord(const std::vector<Word>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto w = words[i].text;
    if (!AllDigits(words[i - 1].text)) continue;
    if (w == "******" || (w.size() >= 2 && w.back() == '%')) return i;
  }
  return std::nullopt;
}

}  // namespace

bool IsRuleLine(std::string_view line) {
  int marks = 0;
  for (char c : line) {
    if (c == '-' || c == '=')
      ++marks;
    else if (!IsBlank(c))
      return false;
  }
  return marks >= 3;
}

std::optional<std::string> MemberNameOfLine(ListingFormat format, std::string_view line) {
  const auto words = Words(line);
  if (words.empty()) return std::nullopt;
  switch (format) {
    case ListingFormat::kUnzipVerbose:
      if (words.size() < 8 || !AllDigits(words[0].text)) return std::nullopt;
      return FromWord(words, line, 7);
    case ListingFormat::kUnzipShort:
      if (words.size() < 4 || !AllDigits(words[0].text)) return std::nullopt;
      return FromWord(words, line, 3);
    case ListingFormat::kLha:
    case ListingFormat::kLhaVerbose: {
      const auto ratio = LhaRatioWord(words);
      if (!ratio) return std::nullopt;
      return FromWord(words, line, *ratio + (format == ListingFormat::kLha ? 4 : 6));
    }
    case ListingFormat::kArc:
      if (words.size() < 2 || !AllDigits(words[1].text)) return std::nullopt;
      return std::string(words[0].text);
    case ListingFormat::kZoo:
      if (words.size() < 2 || !AllDigits(words[0].text)) return std::nullopt;
      return std::string(words.back().text);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> MemberSizeOfLine(ListingFormat format, std::string_view line) {
  if (!MemberNameOfLine(format, line)) return std::nullopt;
  const auto words = Words(line);
  std::size_t at = 0;
  switch (format) {
    case ListingFormat::kUnzipVerbose:
    case ListingFormat::kUnzipShort:
    case ListingFormat::kZoo: at = 0; break;
    case ListingFormat::kArc: at = 1; break;
    case ListingFormat::kLha:
    case ListingFormat::kLhaVerbose: {
      // The original size stands before the ratio (after the packed size
      // in lha v).
      const auto ratio = LhaRatioWord(words);
      if (!ratio) return std::nullopt;
      at = *ratio - 1;
      break;
    }
  }
  if (at >= words.size()) return std::nullopt;
  const std::string_view digits = words[at].text;
  if (!AllDigits(digits) || digits.size() > 18) return std::nullopt;
  std::uint64_t size = 0;
  for (char c : digits) size = size * 10 + static_cast<std::uint64_t>(c - '0');
  return size;
}

std::string_view BaseName(std::string_view storedName) {
  const auto slash = storedName.find_last_of("/\\");
  return slash == std::string_view::npos ? storedName : storedName.substr(slash + 1);
}

std::vector<ListingLine> ReadListing(ListingFormat format, std::string_view listing) {
  std::vector<ListingLine> lines;
  int rules = 0;
  LineSplitter splitter;
  const OutputLines take = [&](std::string_view text) {
    ListingLine line{std::string(text), std::nullopt, std::nullopt};
    if (IsRuleLine(text))
      ++rules;
    else if (rules == 1) {
      line.member = MemberNameOfLine(format, text);
      line.size = MemberSizeOfLine(format, text);
    }
    lines.push_back(std::move(line));
  };
  splitter.Feed(listing, take);
  splitter.Finish(take);
  return lines;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view storedName) {
  const auto name = BaseName(storedName);
  for (const auto& pattern : patterns)
    if (DosNameMatches(pattern, name)) return true;
  return false;
}

std::vector<std::string> FilterListing(const std::vector<ListingLine>& lines,
                                       const std::vector<std::string>& patterns) {
  std::vector<std::string> kept;
  for (const auto& line : lines)
    if (!line.member || MatchesAny(patterns, *line.member)) kept.push_back(line.text);
  return kept;
}

std::vector<std::string> MatchingMembers(const std::vector<ListingLine>& lines,
                                         const std::vector<std::string>& patterns) {
  std::vector<std::string> names;
  for (const auto& line : lines)
    if (line.member && MatchesAny(patterns, *line.member)) names.push_back(*line.member);
  return names;
}

std::vector<ListedMember> MatchingListedMembers(const std::vector<ListingLine>& lines,
                                                const std::vector<std::string>& patterns) {
  std::vector<ListedMember> members;
  for (const auto& line : lines)
    if (line.member && MatchesAny(patterns, *line.member))
      members.push_back({*line.member, line.size});
  return members;
}

}  // namespace orbidex
