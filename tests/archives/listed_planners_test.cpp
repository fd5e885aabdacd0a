/*
 * Checks how planner files are recognised in the text listings archivers print, where the columns
 * differ from tool to tool. One table feeds single lines to PlannerNameOfListingLine and expects a
 * name or nothing; the other feeds whole listings to ListingShowsPlanner with a name to look for.
 * In both, a name counts only with the size 307840 on its own line.
 */
#include "archives/listed_planners.h"

#include <gtest/gtest.h>

namespace orbidex {
namespace {

TEST(PlannerNameOfListingLine, PicksThePlannerNameOutOfEachArchiversLayout) {
  struct Case {
    const char* layout;
    const char* line;
    const char* name;  // nullptr: no planner on this line
  };
  // Names come back in capitals with their padding kept: smith.b07 gives SMITH.B07, while the
  // three blanks in "SMITH   .P03" stay.
  const Case cases[] = {
      {"name last, size twice, dashed date, time with a colon",
       "  307840  Stored   307840   0%  12-20-26  22:29  7b0f1e2a  smith.b07", "SMITH.B07"},
      {"sizes with a thousands comma",
       " 307,840  Deflated  141,696  54%  12-20-26 22:29  SMITH.B07", "SMITH.B07"},
      {"name first, as in ARC listings", "SMITH.B07     307840  Crunched  54%  141696  20 Dec 26",
       "SMITH.B07"},
      {"a ratio with a decimal point before the name",
       "[generic]               307840 100.0% Dec 20 22:29 smith.b07", "SMITH.B07"},
      {"ratio first, then the name in a column of its own",
       "  141696   307840  46.0% 12-20-26 22:29:00  anna.p00", "ANNA.P00"},
      {"name padded with blanks up to the dot", "SMITH   .P03    307840  12-20-26", "SMITH   .P03"},
      {"a short padded name takes in the next column", "AB      .W03 307840", "AB      .W03"},
      {"ZOO rows", "  307840  54%   141696  20 Dec 26 22:29:00+00   jones.w03", "JONES.W03"},
      {"a file of another size", "    4310  Stored     4310   0%  12-20-26  22:29  SMITH.NAT",
       nullptr},
      {"the planner size but no dot", "  307840           307840   0%    1 file", nullptr},
      {"a ratio and no name after it", "Total  1 file  307840 100.0% Dec 20 22:29", nullptr},
      {"a dot in the first column", ".B07  307840", nullptr},
      {"a name too long for the window", "  307840  0%  VERYLONGNAMEX.B07", nullptr},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.layout);
    const auto name = PlannerNameOfListingLine(tc.line);
    if (tc.name == nullptr) {
      // The message is evaluated only when the check fails, and then name holds a value to
      // dereference.
      EXPECT_FALSE(name) << *name;
    } else {
      ASSERT_TRUE(name);
      EXPECT_EQ(*name, tc.name);
    }
  }
}

TEST(ListingShowsPlanner, TheNameWithThePlannerSize) {
  struct Case {
    const char* listing;
    bool shows;
  };
  // Size and name must share a line, so 1234 beside SMITH.B07 and 307840 beside JONES.B07 do not
  // add up to a match. The name must also match whole: XSMITH.B07 and SMITH.B070 are other files.
  for (const Case& c :
       {Case{"  307840  Defl:N   12345  96% 2026-12-20 22:28 387eec0e  SMITH.B07\n", true},
        Case{"[generic]               307840 100.0% Dec 20 22:29 smith.b07\n", true},
        Case{"SMITH.B07       307,840  20 Dec 26\n", true},
        Case{"  1234  SMITH.B07\n  307840  JONES.B07\n", false},
        Case{"  307840  XSMITH.B07\n", false}, Case{"  307840  SMITH.B070\n", false},
        Case{"", false}})
    EXPECT_EQ(ListingShowsPlanner(c.listing, "SMITH.B07"), c.shows) << c.listing;
}

}  // namespace
}  // namespace orbidex
