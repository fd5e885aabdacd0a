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
};

// Splits a listing into lines and marks its member lines.
std::vector<ListingLine> ReadListing(ListingFormat format, std::string_view listing);

// True when name holds a DOS wildcard ("*" or "?").
bool HasWildcards(std::string_view name);

// True when the base name matches one of the DOS patterns.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view storedName);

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

// The listing without the member lines whose base name no DOS pattern
// matches; headers, rules and totals stay.
std::vector<std::string> FilterListing(const std::vector<ListingLine>& lines,
                                       const std::vector<std::string>& patterns);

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
