// Reading the listings of the host archivers. Their own name patterns do
// not match the way DOS matched (case, "*.*" and names without a dot), so the
// whole archive is listed and the member lines are picked out here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_names.h"

namespace orbidex {

// The listing layouts of the host tools.
enum class ListingFormat {
  kUnzipVerbose,  // unzip -v: length, method, size, ratio, date, time, CRC, name
  kUnzipShort,    // unzip -l: length, date, time, name
  kLha,           // lha l: ..., size, ratio, stamp (3 words), name
  kLhaVerbose,    // lha v: ..., ratio, method, CRC, stamp (3 words), name
  kArc,           // arc l and arc v: the name first
  kZoo,           // zoo l: the name last
};

// A listing line is a member line when it stands between the first rule
// (a line of only "-", "=" and blanks) and the next one.
bool IsRuleLine(std::string_view line);

// The member name a member line shows (as the tool shows it), or nothing
// for a line that names no member.
std::optional<std::string> MemberNameOfLine(ListingFormat format, std::string_view line);

// The member's size as the listing line shows it (its length once
// extracted), or nothing when the line shows none. Extraction stops a
// member at this size.
std::optional<std::uint64_t> MemberSizeOfLine(ListingFormat format, std::string_view line);

// The last component of a stored name ("DIR/SMITH.B07" gives "SMITH.B07").
std::string_view BaseName(std::string_view storedName);

struct ListingLine {
  std::string text;
  std::optional<std::string> member;  // set on member lines
  std::optional<std::uint64_t> size;  // set on member lines that show it
  std::size_t nameAt = 0;             // where the member's name stands in text
};

// Splits a listing into lines and marks its member lines.
std::vector<ListingLine> ReadListing(ListingFormat format, std::string_view listing);

// True when name holds a DOS wildcard ("*" or "?").
bool HasWildcards(std::string_view name);

// True when the base name matches one of the DOS patterns.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view storedName);

// The name a DOS archiver shows for a stored name: its base name when that
// has the 8.3 shape, or nothing when it is longer or holds a blank (or a
// control character). Other tools write such names, and the listing rules
// would take a piece of one for another member's name. Characters DOS
// refused but the rules take whole ("A[1].NAT") are kept.
std::optional<std::string> DosMemberName(std::string_view storedName);

// Whether a listing for the patterns shows the member or, for a name DOS
// could not hold, says it left it out: such a name is matched over its
// whole length (WideNameMatches), so that "*.*" finds it and "SMITH.*"
// does not take SMITHSONIAN.B07.
bool ListingMatches(const std::vector<std::string>& patterns, std::string_view storedName);

// The word on screen for a member left out for its name.
std::string NotDosNameNotice(std::string_view dosArchive, std::string_view shownName);

struct FilteredListing {
  std::vector<std::string> lines;    // what the listing shows
  std::vector<std::string> leftOut;  // matching members without a DOS name, as listed
};

// The listing as a DOS archiver shows it for the patterns: headers, rules
// and totals stay, member lines whose base name no pattern matches go, a
// member in a directory shows its base name, and a member without a DOS
// name that ListingMatches finds is left out and named in leftOut.
FilteredListing FilterListing(const std::vector<ListingLine>& lines,
                              const std::vector<std::string>& patterns);

// The members of our own archives a listing for the patterns shows, each
// under its DOS name, as FilterListing picks a tool's lines; the stored
// names of those it leaves out go to leftOut.
template <typename Member, typename Skip>
std::vector<Member> MembersToList(const std::vector<Member>& members,
                                  const std::vector<std::string>& patterns, Skip skip,
                                  std::vector<std::string>& leftOut) {
  std::vector<Member> shown;
  for (const Member& m : members) {
    if (skip(m) || !ListingMatches(patterns, m.name)) continue;
    auto dosName = DosMemberName(m.name);
    if (!dosName) {
      leftOut.push_back(m.name);
      continue;
    }
    shown.push_back(m);
    shown.back().name = std::move(*dosName);
  }
  return shown;
}

// The members an extraction of memberName (a name or a pattern) takes, each
// with the name it lands under, upper-cased: an exact name as it was asked
// for, a pattern's members under their base names. Each name lands once,
// with the last member of that name; those skip(member) is true of are left
// out.
template <typename Member, typename Skip>
std::vector<std::pair<std::string, const Member*>> MembersToExtract(
    const std::vector<Member>& members, std::string_view memberName, Skip skip) {
  const bool wildcards = HasWildcards(memberName);
  std::vector<std::pair<std::string, const Member*>> chosen;
  for (const Member& m : members) {
    if (skip(m) || !MatchesAny({std::string(memberName)}, m.name)) continue;
    std::string name = DosUpperCase(wildcards ? BaseName(m.name) : LastDosComponent(memberName));
    auto same = std::find_if(chosen.begin(), chosen.end(),
                             [&name](const auto& c) { return c.first == name; });
    if (same != chosen.end())
      same->second = &m;
    else
      chosen.emplace_back(std::move(name), &m);
  }
  return chosen;
}

// The names (as shown) of the members whose base name a pattern matches, in
// listing order.
std::vector<std::string> MatchingMembers(const std::vector<ListingLine>& lines,
                                         const std::vector<std::string>& patterns);

// The same members with the sizes their lines show.
struct ListedMember {
  std::string name;
  std::optional<std::uint64_t> size;
};
std::vector<ListedMember> MatchingListedMembers(const std::vector<ListingLine>& lines,
                                                const std::vector<std::string>& patterns);

}  // namespace orbidex
