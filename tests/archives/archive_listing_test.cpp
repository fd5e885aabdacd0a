#include "archives/archive_listing.h"

#include <gtest/gtest.h>

namespace orbidex {
namespace {

// The size shown is where extraction stops a member, so it must be the
// original size, never the packed one.
TEST(MemberNameOfLine, EachToolsLayoutGivesNameAndOriginalSize) {
  struct Case {
    ListingFormat format;
    const char* line;
    std::optional<std::string> name;
    std::optional<std::uint64_t> size;
  };
  const Case cases[] = {
      {ListingFormat::kUnzipVerbose,
       "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITH.B07", "SMITH.B07", 307840},
      {ListingFormat::kUnzipVerbose,
       "      12  Stored       12   0% 2026-12-20 22:28 387eec0e  My Plans/a b.txt",
       "My Plans/a b.txt", 12},
      {ListingFormat::kUnzipVerbose,
       " Length   Method    Size  Cmpr    Date    Time   CRC-32   Name", std::nullopt,
       std::nullopt},
      {ListingFormat::kUnzipShort, "   307840  2026-12-20 22:28   SMITH.B07", "SMITH.B07", 307840},
      {ListingFormat::kLha, "[generic]               307840 100.0% Dec 20 22:29 smith.cht",
       "smith.cht", 307840},
      {ListingFormat::kLha, "-rw-r--r--  1000/1000        0 ****** Dec 20  2025 EMPTY", "EMPTY", 0},
      {ListingFormat::kLhaVerbose,
       "-rw-r--r--                4096  307840   1.3% -lh5- dcfc Dec 20 23:09 SMITH.B07",
       "SMITH.B07", 307840},
      {ListingFormat::kArc, "SMITH.CHT       307840  20 Dec 26", "SMITH.CHT", 307840},
      {ListingFormat::kArc,
       "SMITH.B07       307840     --       0%    307840  20 Dec 26  11:05p  dcfc", "SMITH.B07",
       307840},
      {ListingFormat::kArc, "Name          Length    Date     ", std::nullopt, std::nullopt},
      {ListingFormat::kZoo, "  307840  40%   184704  20 Dec 26 22:28:00+1   smith.b07", "smith.b07",
       307840},
      // More digits than any size holds.
      {ListingFormat::kUnzipShort, "99999999999999999999  2026-12-20 22:28   HUGE.B07", "HUGE.B07",
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemberNameOfLine(c.format, c.line), c.name) << c.line;
    EXPECT_EQ(MemberSizeOfLine(c.format, c.line), c.size) << c.line;
  }
}

TEST(FilterListing, DropsOnlyMemberLinesThatDoNotMatch) {
  const std::string listing =
      " PERMSSN    UID  GID      SIZE  RATIO     STAMP           NAME\n"
      "---------- ----------- ------- ------ ------------ --------------------\n"
      "[generic]               307840 100.0% Dec 20 22:29 smith.b07\r\n"
      "[generic]                   12 100.0% Dec 20 22:29 smith.nat\n"
      "[generic]                   12 100.0% Dec 20 22:29 jones.nat\n"
      "---------- ----------- ------- ------ ------------ --------------------\n"
      " Total         3 files  307864 100.0% Dec 20 22:29\n";
  const auto lines = ReadListing(ListingFormat::kLha, listing);
  const auto kept = FilterListing(lines, {"SMITH.*"});
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[2], "[generic]               307840 100.0% Dec 20 22:29 smith.b07");
  EXPECT_EQ(kept[3].substr(kept[3].size() - 9), "smith.nat");
  EXPECT_EQ(MatchingMembers(lines, {"*.NAT"}),
            (std::vector<std::string>{"smith.nat", "jones.nat"}));
}

}  // namespace
}  // namespace orbidex
