/*
 * Pins down how a line of the holiday file is taken apart and how its six-character date field
 * turns into a real date and back. A line is first split into a date field and one or two title
 * lines, with the field still unchecked text; whether it names a real day is decided in a second
 * step of its own. The tests share no state, so they can run in any order. The larger sets of
 * cases sit in tables, where a failure prints the case's name or input.
 */
#include "holidays/holiday_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace orbidex {
namespace {

TEST(FullYearOfTwoDigits, CenturyTurnsBetween69And70) {
  struct Case {
    int yy;
    int year;
  };
  // Numbers outside 0 to 99 are brought into that range first: 127 counts as 27 and gives 2027,
  // and -1 counts as 99 and gives 1999.
  for (const Case c : {Case{0, 2000}, Case{26, 2026}, Case{69, 2069}, Case{70, 1970},
                       Case{91, 1991}, Case{99, 1999}, Case{127, 2027}, Case{-1, 1999}})
    EXPECT_EQ(FullYearOfTwoDigits(c.yy), c.year) << c.yy;
}

TEST(ReadHolidayLine, SplitsDateAndTwoLines) {
  struct Case {
    const char* name;
    std::string line;
    HolidayLine expected;
  };
  const Case cases[] = {
      {"title only", "270704,Independence Day", {"270704", "Independence Day", "", false}},
      {"two lines",
       "270314,Daylight saving time begins/Clocks go ahead",
       {"270314", "Daylight saving time begins", "Clocks go ahead", false}},
      {"longer second line changes places",
       "271225,Xmas/Christmas Day",
       {"271225", "Christmas Day", "Xmas", false}},
      {"second slash belongs to LINE 2", "270101,A/B/C", {"270101", "B/C", "A", false}},
      {"commas after the first belong to the title",
       "270101,Smith, Ann/b-day",
       {"270101", "Smith, Ann", "b-day", false}},
      {"leading blanks of the date are skipped", "   270101,x", {"270101", "x", "", false}},
      {"empty LINE 1 gives LINE 2's text as LINE 1", "270101,/Only", {"270101", "Only", "", false}},
      {"end marker", "999999,null", {"999999", "null", "", true}},
      {"no comma: all date", "270101", {"270101", "", "", false}},
      {"quoted date", "\"270101\",New Year", {"270101", "New Year", "", false}},
      {"unclosed quote", "\"2701", {"2701", "", "", false}},
      {"empty", "", {"", "", "", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHolidayLine(c.line), c.expected) << c.name;
}

TEST(ReadHolidayLines, ReadsAFileAsTheEditorDoes) {
  // The literal is broken after \x1A because a hex escape takes in all hex digits that follow,
  // here those of 290101.
  const std::string file =
      "270101,New Year's Day\r\n"
      "\r\n"
      "   \n"
      "270704,Independence Day\n"
      "999999,null\r\n"
      "280101,After the marker\r\n"
      "\x1A"
      "290101,After end of file\r\n";
  const auto lines = ReadHolidayLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].line1, "New Year's Day");
  EXPECT_EQ(lines[1].date, "270704");
  EXPECT_EQ(lines[2].line1, "After the marker");
}

TEST(ReadHolidayLines, SurvivesAnyBytes) {
  std::string bytes;
  unsigned state = 7;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>((state >> 16) & 0xFF);
  }
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{777}, bytes.size()}) {
    const auto lines = ReadHolidayLines(std::string_view(bytes).substr(0, cut));
    // The longer part is put first, so this holds for garbage too.
    for (const auto& l : lines) EXPECT_GE(l.line1.size(), l.line2.size());
  }
}

TEST(ParseHolidayDate, SixDigitsOfARealDate) {
  struct Case {
    const char* field;
    bool ok;
    HolidayDate date;
  };
  const Case cases[] = {
      {"270704", true, {2027, 7, 4}},
      {"991231", true, {1999, 12, 31}},
      {"000229", true, {2000, 2, 29}},
      {" 280229 ", true, {2028, 2, 29}},
      {"270229", false, {}},
      {"270431", false, {}},
      {"271301", false, {}},
      {"270100", false, {}},
      {"27074", false, {}},
      {"2707040", false, {}},
      {"27O704", false, {}},
      {"999999", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    HolidayDate date;
    EXPECT_EQ(ParseHolidayDate(c.field, date), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(date, c.date) << c.field;
    }
  }
}

TEST(HolidayDateField, WritesTwoDigitYears) {
  EXPECT_EQ(HolidayDateField({2027, 7, 4}), "270704");
  EXPECT_EQ(HolidayDateField({1999, 12, 31}), "991231");
  HolidayDate back;
  ASSERT_TRUE(ParseHolidayDate(HolidayDateField({2069, 1, 9}), back));
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(back, (HolidayDate{2069, 1, 9}));
}

}  // namespace
}  // namespace orbidex
