#include "archives/zoo_listing.h"

#include <cstdint>

namespace orbidex {

namespace {

constexpr std::string_view kColumns = "Length    CF  Size Now  Date      Time";
constexpr std::string_view kRule = "--------  --- --------  --------- --------";
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// value right-aligned in width columns.
std::string Right(std::uint64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string TwoDigits(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// How much smaller the packed data is, in percent, rounded as zoo rounds
// it: sizes over 32000 are counted in KiB (again until they fit), then the
// factor is taken in tenths and rounded half up. Packed data larger than
// its file shows 0.
unsigned Factor(std::uint64_t original, std::uint64_t packed) {
  while (original > 32000) {
    original /= 1024;
    packed /= 1024;
  }
  if (original == 0 || packed >= original) return 0;
  return static_cast<unsigned>(((original - packed) * 1000 / original + 5) / 10);
}

// "20 Dec 26 22:28:00".
std::string Stamp(std::uint16_t dosDate, std::uint16_t dosTime) {
  const unsigned day = dosDate & 31u;
  const unsigned month = (dosDate >> 5) & 15u;
  const unsigned year = 1980u + (dosDate >> 9);
  const std::string_view monthName = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
  return Right(day, 2) + " " + std::string(monthName) + " " + TwoDigits(year % 100) + " " +
         TwoDigits(dosTime >> 11) + ":" + TwoDigits((dosTime >> 5) & 63u) + ":" +
         TwoDigits((dosTime & 31u) * 2);
}

// The sizes and the factor, as member lines and the totals show them.
std::string Sizes(std::uint64_t original, std::uint64_t packed) {
  return Right(original, 8) + " " + Right(Factor(original, packed), 3) + "% " + Right(packed, 8);
}

// A name as one line shows it: a control character (a line end in a name
// would start a line of its own) as "?".
std::string Shown(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

std::string ZooListingLine(const ZooMemberInfo& member) {
  return Sizes(member.originalSize, member.packedSize) + "  " +
         Stamp(member.dosDate, member.dosTime) + "   " + Shown(member.name);
}

std::vector<std::string> ZooListing(std::string_view archiveName,
                                    const std::vector<ZooMemberInfo>& members) {
  std::vector<std::string> lines{"Archive " + std::string(archiveName) + ":", std::string(kColumns),
                                 std::string(kRule)};
  std::uint64_t original = 0;
  std::uint64_t packed = 0;
  for (const auto& m : members) {
    lines.push_back(ZooListingLine(m));
    original += m.originalSize;
    packed += m.packedSize;
  }
  lines.emplace_back(kRule);
  lines.push_back(Sizes(original, packed) + "  " + Right(members.size(), 4) +
                  (members.size() == 1 ? " file" : " files"));
  return lines;
}

}  // namespace orbidex
