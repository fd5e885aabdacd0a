/*
 * Feeds lines as unzip, lha, arc and zoo print them to the listing code and checks what it makes
 * of each. Single lines go straight to MemberNameOfLine and MemberSizeOfLine. Whole listings pass
 * through ReadListing first, and its result then goes to FilterListing or MatchingMembers. The
 * last test hands the filtered lines on to PlannerNameOfListingLine, so it covers the whole way
 * from a tool's output to the planner name taken from it.
 */
#include "archives/archive_listing.h"

#include <gtest/gtest.h>

#include "archives/listed_planners.h"

namespace orbidex {
namespace {

// The size shown is where extraction stops a member, so it must be the
// original size, never the packed one.
TEST(MemberNameOfLine, EachToolsLayoutGivesNameAndOriginalSize) {
  struct Case {
    ListingFormat format;
    const char* line;
    // Empty for a line that names no member, such as the column headings; such a line must give no
    // size either.
    std::optional<std::string> name;
    // A name can come without a size: 99999999999999999999 is above 18446744073709551615, the
    // largest 64-bit value, so that case expects HUGE.B07 and no number.
    std::optional<std::uint64_t> size;
  };
  // The two sizes differ wherever a line shows both, so taking the wrong column fails. The first
  // unzip line has 307840 before the packed 307890, while the verbose lha line has the packed 4096
  // first and 307840 second.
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
  // One line ends in CR LF and the others in LF alone. The whole-line comparison of kept[2] below
  // holds only if the CR is removed along with the line end.
  const std::string listing =
      " PERMSSN    UID  GID      SIZE  RATIO     STAMP           NAME\n"
      "---------- ----------- ------- ------ ------------ --------------------\n"
      "[generic]               307840 100.0% Dec 20 22:29 smith.b07\r\n"
      "[generic]                   12 100.0% Dec 20 22:29 smith.nat\n"
      "[generic]                   12 100.0% Dec 20 22:29 jones.nat\n"
      "---------- ----------- ------- ------ ------------ --------------------\n"
      " Total         3 files  307864 100.0% Dec 20 22:29\n";
  const auto lines = ReadListing(ListingFormat::kLha, listing);
  // The pattern is in capitals and the names are in small letters, so matching must ignore case.
  const auto filtered = FilterListing(lines, {"SMITH.*"});
  EXPECT_TRUE(filtered.leftOut.empty());
  const auto& kept = filtered.lines;
  // Seven lines went in and only jones.nat goes, so headings, rules and the total stay. The total
  // keeps its text as well; it is not counted again.
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[2], "[generic]               307840 100.0% Dec 20 22:29 smith.b07");
  EXPECT_EQ(kept[3].substr(kept[3].size() - 9), "smith.nat");
  // This works on the unfiltered lines, so jones.nat is still there. Names come back in listing
  // order and in the case the tool printed.
  EXPECT_EQ(MatchingMembers(lines, {"*.NAT"}),
            (std::vector<std::string>{"smith.nat", "jones.nat"}));
}

// Other tools' member names as the shell's listing rules then read the
// filtered listing: a name DOS could hold (in a directory or not) is taken
// whole, any other one is left out and named, never cut to another name.
TEST(FilterListing, MembersWithoutADosNameAreLeftOutAndNeverCutToAnotherName) {
  struct Case {
    ListingFormat format;
    const char* line;
    const char* pattern;
    // Expected in capitals and without a directory, whatever the tool printed: plans/smith.b07
    // becomes SMITH.B07.
    std::optional<std::string> planner;  // what the listing rules take from the result
    const char* leftOut;                 // the member named as left out, or none
  };
  constexpr auto kZip = ListingFormat::kUnzipVerbose;
  constexpr auto kLha = ListingFormat::kLha;
  constexpr auto kArc = ListingFormat::kArc;
  constexpr auto kZoo = ListingFormat::kZoo;
  // A DOS name has one to eight characters, then at most three after the dot. SMITHSONIAN has
  // eleven, B070 is an extension of four, and .B07 has nothing before the dot; a blank also rules
  // a name out, but a plus sign does not.
  const Case cases[] = {
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  MY PLAN.B07", "*.*",
       std::nullopt, "MY PLAN.B07"},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITH.B07", "*.*",
       "SMITH.B07", nullptr},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  PLANS/SMITH.B07", "SMITH.*",
       "SMITH.B07", nullptr},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITHSONIAN.B07", "*.*",
       std::nullopt, "SMITHSONIAN.B07"},
      // Not matched, so not worth a word either.
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITHSONIAN.B07",
       "SMITH.*", std::nullopt, nullptr},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITH.B070", "*.*",
       std::nullopt, "SMITH.B070"},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  A+B.B07", "*.*", "A+B.B07",
       nullptr},
      {kZip, "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  .B07", "*.*", std::nullopt,
       ".B07"},
      {kArc, "MY PLAN.B07     307840  20 Dec 26", "*.*", std::nullopt, "MY PLAN.B07"},
      {kArc, "SMITH.B07       307840  20 Dec 26", "SMITH.B07", "SMITH.B07", nullptr},
      {kLha, "[generic]               307840 100.0% Dec 20 22:29 my plan.b07", "*.*",
       std::nullopt, "my plan.b07"},
      {kLha, "[generic]               307840 100.0% Dec 20 22:29 plans/smith.b07", "*.B07",
       "SMITH.B07", nullptr},
      {kLha, "[generic]               307840 100.0% Dec 20 22:29 johnsmithson.b07", "*.*",
       std::nullopt, "johnsmithson.b07"},
      {kZoo, "  307840  40%   184704  20 Dec 26 22:28:00+1   My Plan.B07", "*.*", std::nullopt,
       "My Plan.B07"},
      {kZoo, "  307840  40%   184704  20 Dec 26 22:28:00+1   smith.b07", "*.*", "SMITH.B07",
       nullptr},
  };
  for (const Case& c : cases) {
    const std::string listing = std::string("Name\n----------\n") + c.line + "\n----------\n";
    const auto filtered = FilterListing(ReadListing(c.format, listing), {c.pattern});
    std::optional<std::string> planner;
    // The loop goes on after a match, so a second name taken from a heading or a rule would be
    // caught as well.
    for (const auto& line : filtered.lines)
      if (const auto name = PlannerNameOfListingLine(line)) {
        EXPECT_FALSE(planner) << c.line;
        planner = name;
      }
    EXPECT_EQ(planner, c.planner) << c.line;
    // The frame around the member is three lines, a heading and two rules, which stay in either
    // case; a fourth line means the member was kept.
    EXPECT_EQ(filtered.lines.size(), c.planner ? 4u : 3u) << c.line;
    if (c.leftOut)
      EXPECT_EQ(filtered.leftOut, std::vector<std::string>{c.leftOut}) << c.line;
    else
      EXPECT_TRUE(filtered.leftOut.empty()) << c.line;
  }
}

}  // namespace
}  // namespace orbidex
