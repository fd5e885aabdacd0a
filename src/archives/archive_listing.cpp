/*
 * Turns the text a host archiver prints into lines marked with member name and size, then picks or
 * rewrites them by DOS patterns. ReadListing comes first: it asks MemberNameOfLine and
 * MemberSizeOfLine about the lines between the first two rules, and these split a line into words
 * and count columns by format. FilterListing, MatchingMembers and MatchingListedMembers work on
 * its result without parsing again. Stored names may carry a directory, but matching looks at the
 * base name alone.
 */
#include "archives/archive_listing.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/output_lines.h"
#include "platform/text.h"

namespace orbidex {

namespace {

// The words of a line with where each starts.
struct Word {
  std::size_t start;
  // A view into the line given to Words, so it must not outlive that line.
  std::string_view text;
};

std::vector<Word> Words(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks leave i equal to start, and no empty word is added.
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
  // Starting at 1 gives each candidate a word before it, and lets MemberSizeOfLine subtract 1 from
  // the result. In "1234 100.0%" the answer is 1.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto w = words[i].text;
    if (!AllDigits(words[i - 1].text)) continue;
    if (w == "******" || (w.size() >= 2 && w.back() == '%')) return i;
  }
  return std::nullopt;
}

// arc prints the name in a field of 12 columns and two blanks: a name may
// hold a blank.
constexpr std::size_t kArcNameField = 12;

bool ArcMemberLine(std::string_view line) {
  // More than 13 characters are needed so that columns 12 and 13, the two blanks, can be read.
  return line.size() > kArcNameField + 1 && line[0] != ' ' && line[kArcNameField] == ' ' &&
         line[kArcNameField + 1] == ' ';
}

// zoo puts the marks of a comment ("C") and of a deleted member ("D") in
// columns of their own between the time and the name.
bool ZooMark(std::string_view word) { return word == "C" || word == "D" || word == "CD"; }

}  // namespace

bool IsRuleLine(std::string_view line) {
  int marks = 0;
  for (char c : line) {
    if (c == '-' || c == '=')
      ++marks;
    else if (!IsBlank(c))
      return false;
  }
  // Marks are counted over the whole line, so "-- --" is a rule with 4 while "--" and an empty
  // line are not.
  return marks >= 3;
}

std::optional<std::string> MemberNameOfLine(ListingFormat format, std::string_view line) {
  const auto words = Words(line);
  if (words.empty()) return std::nullopt;
  switch (format) {
    case ListingFormat::kUnzipVerbose:
      if (words.size() < 8 || !AllDigits(words[0].text)) return std::nullopt;
      // The name is the eighth column, index 7. A name with blanks makes more than eight words,
      // and FromWord takes them all.
      return FromWord(words, line, 7);
    case ListingFormat::kUnzipShort:
      if (words.size() < 4 || !AllDigits(words[0].text)) return std::nullopt;
      return FromWord(words, line, 3);
    case ListingFormat::kLha:
    case ListingFormat::kLhaVerbose: {
      const auto ratio = LhaRatioWord(words);
      if (!ratio) return std::nullopt;
      // With the ratio at word r, the stamp fills r+1 to r+3 and the name starts at r+4; in lha v
      // the method and the CRC push it on to r+6.
      return FromWord(words, line, *ratio + (format == ListingFormat::kLha ? 4 : 6));
    }
    case ListingFormat::kArc: {
      if (!ArcMemberLine(line)) return std::nullopt;
      const auto rest = Words(line.substr(kArcNameField));
      if (rest.empty() || !AllDigits(rest[0].text)) return std::nullopt;
      return std::string(TrimBlanks(line.substr(0, kArcNameField)));
    }
    case ListingFormat::kZoo: {
      // Size, factor, packed size, day, month, year, time, then the name.
      if (words.size() < 8 || !AllDigits(words[0].text)) return std::nullopt;
      // A mark is skipped only while another word follows it, so a member itself called "C" keeps
      // its name: with eight words n stays 7.
      std::size_t n = 7;
      while (n + 1 < words.size() && ZooMark(words[n].text)) ++n;
      return FromWord(words, line, n);
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> MemberSizeOfLine(ListingFormat format, std::string_view line) {
  // A line that names no member has no size either, even when it starts with a number.
  if (!MemberNameOfLine(format, line)) return std::nullopt;
  // For arc the words are counted from behind the name field, so a blank inside the name cannot
  // move the size away from word 0.
  const auto words = Words(format == ListingFormat::kArc ? line.substr(kArcNameField) : line);
  std::size_t at = 0;
  switch (format) {
    case ListingFormat::kUnzipVerbose:
    case ListingFormat::kUnzipShort:
    case ListingFormat::kZoo:
    case ListingFormat::kArc: at = 0; break;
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
  // Eighteen digits stay below 10^18, which 64 bits hold, so the sum below cannot overflow. A
  // longer number counts as no size.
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
  // Captured by reference, so the count carries on from Feed into Finish. At 0 the header is
  // passing, at 1 the members, from 2 on the totals.
  int rules = 0;
  LineSplitter splitter;
  const OutputLines take = [&](std::string_view text) {
    ListingLine line{std::string(text), std::nullopt, std::nullopt, 0};
    if (IsRuleLine(text))
      ++rules;
    else if (rules == 1) {
      line.member = MemberNameOfLine(format, text);
      line.size = MemberSizeOfLine(format, text);
      // The name is the line's last text, but with arc its first.
      if (line.member && format != ListingFormat::kArc) line.nameAt = text.rfind(*line.member);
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
  // With no patterns nothing matches; an empty list does not mean all members.
  for (const auto& pattern : patterns)
    if (DosNameMatches(pattern, name)) return true;
  return false;
}

std::optional<std::string> DosMemberName(std::string_view storedName) {
  const auto base = BaseName(storedName);
  const auto dot = base.find('.');
  const auto stem = base.substr(0, dot);
  const auto ext = dot == std::string_view::npos ? std::string_view() : base.substr(dot + 1);
  // "SMITHSONIAN.B07" fails with a stem of 11, ".B07" with an empty one; "README" passes with no
  // extension.
  if (stem.empty() || stem.size() > 8 || ext.size() > 3) return std::nullopt;
  // Without the cast, bytes above 7F would be negative where char is signed and be taken for
  // control characters.
  for (const char c : base)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
  return std::string(base);
}

bool ListingMatches(const std::vector<std::string>& patterns, std::string_view storedName) {
  if (DosMemberName(storedName)) return MatchesAny(patterns, storedName);
  const auto name = BaseName(storedName);
  return std::any_of(patterns.begin(), patterns.end(),
                     [name](const std::string& pattern) { return WideNameMatches(pattern, name); });
}

std::string NotDosNameNotice(std::string_view dosArchive, std::string_view shownName) {
  return std::string(dosArchive) + ": \"" + std::string(shownName) +
         "\" left out, not a DOS file name";
}

FilteredListing FilterListing(const std::vector<ListingLine>& lines,
                              const std::vector<std::string>& patterns) {
  FilteredListing filtered;
  for (const auto& line : lines) {
    if (!line.member) {
      filtered.lines.push_back(line.text);
      continue;
    }
    // Patterns are tried before the name's shape, so leftOut holds only names that were asked for.
    if (!ListingMatches(patterns, *line.member)) continue;
    const auto dosName = DosMemberName(*line.member);
    if (!dosName) {
      filtered.leftOut.push_back(*line.member);
      continue;
    }
    std::string text = line.text;
    if (*dosName != *line.member) {
      // A member in a directory: the base name in the name's place, the
      // columns after it where they were.
      const std::string& member = *line.member;
      // Searching from nameAt keeps a short name such as "7" from being found in the size or date
      // columns before it.
      const auto at = text.find(member, line.nameAt);
      // The DOS name is the tail of the member, so the difference cannot be negative.
      // "DIR/SMITH.B07" becomes "SMITH.B07" and four blanks, 13 characters as before.
      text.replace(at, member.size(), *dosName + std::string(member.size() - dosName->size(), ' '));
      // Where the name came last, the padding would only trail the line, so it goes again.
      text.erase(text.find_last_not_of(' ') + 1);
    }
    filtered.lines.push_back(std::move(text));
  }
  return filtered;
}

std::vector<std::string> MatchingMembers(const std::vector<ListingLine>& lines,
                                         const std::vector<std::string>& patterns) {
  std::vector<std::string> names;
  // Built on MatchingListedMembers so that both give the same members in the same order.
  for (const auto& m : MatchingListedMembers(lines, patterns)) names.push_back(m.name);
  return names;
}

std::vector<ListedMember> MatchingListedMembers(const std::vector<ListingLine>& lines,
                                                const std::vector<std::string>& patterns) {
  // Names stay as listed, directory included, and a name listed twice is returned twice.
  std::vector<ListedMember> members;
  for (const auto& line : lines)
    if (line.member && MatchesAny(patterns, *line.member))
      members.push_back({*line.member, line.size});
  return members;
}

}  // namespace orbidex
