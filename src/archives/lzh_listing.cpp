/*
 * Turns member records into the text lines of a listing, without touching a file. LzhListing puts
 * the heading and a rule first, then one LzhListingLine per member while it adds up the sizes,
 * then the rule again and the totals. Member lines and totals share Sizes and Stamp, so both round
 * and date alike. The caller hands in the current time, which together with the local time zone
 * decides how a stamp looks.
 */
#include "archives/lzh_listing.h"

#include <algorithm>

namespace orbidex {

namespace {

constexpr std::string_view kHeading =
    " PERMSSN    UID  GID      SIZE  RATIO     STAMP           NAME";
constexpr std::string_view kRule =
    "---------- ----------- ------- ------ ------------ --------------------";
constexpr std::string_view kVerboseHeading =
    " PERMSSN    UID  GID    PACKED    SIZE  RATIO METHOD CRC     STAMP          NAME";
constexpr std::string_view kVerboseRule =
    "---------- ----------- ------- ------- ------ ---------- ------------ -------------";
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::time_t kHalfYear = 183 * 24 * 3600;

// Pads on the left but never cuts: a size of 8 digits in a column of 7 pushes the rest of its line
// one place right.
std::string Right(std::string text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// "5.8%", or "******" for no data.
std::string Ratio(std::uint64_t original, std::uint64_t packed) {
  if (original == 0) return "******";
  // Adding half of original rounds to the nearest tenth: 17855 of 307840 gives (17855000 + 153920)
  // / 307840 = 58, shown as "  5.8%".
  const std::uint64_t tenths = (packed * 1000 + original / 2) / original;
  return Right(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%", 6);
}

std::string Stamp(std::time_t t, std::time_t now) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) tm = std::tm{};
  const std::string day =
      std::string(kMonths[tm.tm_mon % 12]) + " " + Right(std::to_string(tm.tm_mday), 2);
  // Both forms are 12 characters wide, as "Dec 21 10:44" and "Dec 21  1996", so what follows keeps
  // its column.
  if (t > now + kHalfYear || t + kHalfYear < now)
    return day + "  " + std::to_string(tm.tm_year + 1900);
  return day + " " + TwoDigits(tm.tm_hour) + ":" + TwoDigits(tm.tm_min);
}

std::string Permissions(const LzhMemberInfo& m) {
  if (!m.mode) return "[generic]";
  static constexpr char kLetters[] = "rwxrwxrwx";
  std::string text = (*m.mode & 0170000) == 0040000 ? "d" : "-";
  // Goes from the owner's read bit (0400) down to 0001: 0644 gives "rw-r--r--".
  for (int bit = 0; bit < 9; ++bit) text += (*m.mode >> (8 - bit)) & 1 ? kLetters[bit] : '-';
  return text + " ";
}

std::string Hex4(std::uint16_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(v >> shift) & 15];
  return text;
}

// A control character in a name (a line end would start a line of its own)
// as "?".
std::string Shown(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// packed comes first here but second in Ratio; both are 64-bit numbers, so the compiler would not
// notice a swap.
std::string Sizes(std::uint64_t packed, std::uint64_t original, bool verbose) {
  return (verbose ? Right(std::to_string(packed), 7) + " " : std::string()) +
         Right(std::to_string(original), 7) + " " + Ratio(original, packed);
}

}  // namespace

std::string LzhListingLine(const LzhMemberInfo& m, bool verbose, std::time_t now) {
  std::string line = Permissions(m);
  // "[generic]" has 9 characters, a mode text 11 with its space; filling up to 11 keeps the sizes
  // in one column.
  line.resize(std::max<std::size_t>(line.size(), 11), ' ');
  line += std::string(12, ' ') + Sizes(m.dataSize, m.originalSize, verbose) + " ";
  if (verbose) line += m.method + " " + Hex4(m.dataCrc) + " ";
  return line + Stamp(static_cast<std::time_t>(m.unixTime), now) + " " + Shown(m.name);
}

std::vector<std::string> LzhListing(const std::vector<LzhMemberInfo>& members, bool verbose,
                                    std::time_t now) {
  const std::string_view rule = verbose ? kVerboseRule : kRule;
  std::vector<std::string> lines{std::string(verbose ? kVerboseHeading : kHeading),
                                 std::string(rule)};
  // Each member's originalSize has 32 bits, so the sums need more.
  std::uint64_t original = 0, packed = 0;
  std::uint32_t newest = 0;
  for (const auto& m : members) {
    lines.push_back(LzhListingLine(m, verbose, now));
    original += m.originalSize;
    packed += m.dataSize;
    newest = std::max(newest, m.unixTime);
  }
  lines.emplace_back(rule);
  std::string total = " Total " + Right(std::to_string(members.size()), 9) +
                      (members.size() == 1 ? " file " : " files") +
                      Sizes(packed, original, verbose) + " ";
  // The room that method, CRC and their spaces take in a member's line: 5 + 1 + 4 + 1.
  if (verbose) total += std::string(11, ' ');
  // With no members newest is still 0, so the stamp is that of Unix time 0.
  lines.push_back(total + Stamp(static_cast<std::time_t>(newest), now));
  return lines;
}

}  // namespace orbidex
