/*
 * Command tails go from text to menu and item and back, with the byte \xF7 as the mark that sets a
 * resume request apart from text typed by hand. ParseResumeTail reads a tail into a resume flag, a
 * menu and an item, and ResumeTail builds the tail it reads back. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/menu_numbers.h"
#include "core/resume_tail.h"

namespace orbidex {
namespace {

struct TailCase {
  std::string tail;
  bool resume;
  int menu;
  int item;
};

TEST(ResumeTail, ParsesEveryKindOfTail) {
  // A hex escape takes in every hex digit that follows, so the mark and "1.4" must be separate
  // literals. The menu is the character after the mark and the item the last one: "6" gives 6 and
  // 6, while trailing blanks give item 0.
  const std::vector<TailCase> cases = {
      {"", false, 0, 0},
      {"   ", false, 0, 0},
      {"hello", false, 0, 0},
      {"1.4", false, 0, 0},
      {"\xF7"
       "1.4",
       true, 1, 4},
      {"\xF7"
       "4.4",
       true, 4, 4},
      {"   \xF7"
       "1.4",
       true, 1, 4},
      {"\xF7", true, 0, 0},
      {"\xF7"
       "2.3",
       true, 2, 3},
      {"\xF7"
       "x.y",
       true, 0, 0},
      {"\xF7"
       "6",
       true, 6, 6},  // the last character is the item digit
      {"\xF7"
       "1.4   ",
       true, 1, 0},
      {"x\xF7"
       "1.4",
       false, 0, 0},
      {"\xF7" + std::string(400, '9'), true, 9, 9},
  };
  for (const TailCase& c : cases) {
    const ResumeRequest r = ParseResumeTail(c.tail);
    EXPECT_EQ(r.resume, c.resume) << c.tail;
    EXPECT_EQ(r.menu, c.menu) << c.tail;
    EXPECT_EQ(r.item, c.item) << c.tail;
  }
}

// The tails the runner hands over, read back by the shell.
TEST(ResumeTail, BuiltTailsReadBackAsTheirMenuAndItem) {
  EXPECT_EQ(ResumeTail(kPrepareMenu, 4),
            "\xF7"
            "1.4");
  EXPECT_EQ(ResumeTail(kOtherMenu, 4),
            "\xF7"
            "4.4");
  for (std::int16_t menu : {kMainMenu, kPrepareMenu, kOtherMenu, kHelpMenu})
    for (std::int16_t item = 0; item <= 9; ++item) {
      const ResumeRequest r = ParseResumeTail(ResumeTail(menu, item));
      EXPECT_TRUE(r.resume);
      EXPECT_EQ(r.menu, menu);
      EXPECT_EQ(r.item, item);
    }
}

// Blanks go only together with a mark after them, and just one mark is taken off.
TEST(ResumeTail, SiblingsTakeTheRestAfterTheMark) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"\xF7", ""},
      {"\xF7SMITH   ", "SMITH   "},
      {"\xF7 ", " "},
      {"  \xF7JONES", "JONES"},
      {"SMITH", "SMITH"},  // started by hand
      {"  SMITH", "  SMITH"},
      {"x\xF7y", "x\xF7y"},
      {"\xF7\xF7", "\xF7"},
  };
  for (const auto& [tail, rest] : cases) EXPECT_EQ(TailRest(tail), rest) << tail;
  // Whatever the shell hands a sibling comes back to it unchanged.
  for (const auto& [tail, rest] : cases) EXPECT_EQ(TailRest(SiblingTail(tail)), tail);
}

TEST(ResumeTail, ArgumentsAreJoinedAndTypedApproxSignCounts) {
  const char* typed[] = {"orbidex",
                         "\xE2\x89\x88"
                         "1.4"};
  EXPECT_EQ(TailFromArguments(2, typed),
            "\xF7"
            "1.4");
  // Arguments are joined with one blank, the program name left out.
  const char* split[] = {"orbidex",
                         "\xF7"
                         "1",
                         "4"};
  EXPECT_EQ(TailFromArguments(3, split),
            "\xF7"
            "1 4");
  const char* none[] = {"orbidex"};
  EXPECT_EQ(TailFromArguments(1, none), "");
}

}  // namespace
}  // namespace orbidex
