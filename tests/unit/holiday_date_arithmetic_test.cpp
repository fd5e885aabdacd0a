/*
 * Tests the date helpers behind the holiday list: day numbers and weekdays, calendar names,
 * reading and writing dates, and the check of a title against its weekday. Fixed tables pin known
 * results, odd input included, and a sweep compares the day numbers with std::chrono. A date
 * passes from DayNumber through WeekdayIndex to WeekdayName, whose text is the kind of weekday
 * that CheckTitleAgainstDate compares with the title.
 */
#include "holidays/date_arithmetic.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orbidex {
namespace {

// The pairs around the end of February show the leap rule: 1992 has a 29th, 727608, before March 1
// at 727609, while 1900 goes straight from 694005 to 694006. Day 0 is the day before the 1st.
TEST(DayNumber, KnownDaysAndTheirWeekdays) {
  struct Case {
    int year, month, day;
    std::int32_t number;
    const char* weekday;
  };
  const Case cases[] = {
      {1900, 1, 1, 693947, "Monday"},     {1991, 12, 25, 727542, "Wednesday"},
      {1992, 2, 29, 727608, "Saturday"},  {1992, 3, 1, 727609, "Sunday"},
      {1900, 2, 28, 694005, "Wednesday"}, {1900, 3, 1, 694006, "Thursday"},
      {1900, 1, 0, 693946, "Sunday"},     {2026, 12, 25, 740326, "Friday"},
      {2027, 7, 4, 740517, "Sunday"},
  };
  for (const Case& c : cases) {
    const std::int32_t n = DayNumber(c.year, c.month, c.day);
    EXPECT_EQ(n, c.number) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(WeekdayName(WeekdayIndex(n)), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
  // Out-of-range days run on into the next month.
  EXPECT_EQ(DayNumber(1991, 12, 32), DayNumber(1992, 1, 1));
  // 2027 is not a leap year, so its February 29 is March 1.
  EXPECT_EQ(DayNumber(2027, 2, 29), DayNumber(2027, 3, 1));
}

TEST(DayNumber, CountsDaysAsTheCalendarDoes) {
  using namespace std::chrono;
  // Subtracting the number of 1970-01-01 puts both counts on the same origin, as sys_days counts
  // from that day.
  const std::int32_t epoch = DayNumber(1970, 1, 1);
  // A step of 13 days shares no factor with 7, so the sweep meets every weekday. The range takes
  // in 1900, which is no leap year, and 2000, which is one.
  for (sys_days day = sys_days{1899y / January / 1}; day < sys_days{2101y / January / 1};
       day += days{13}) {
    const year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    ASSERT_EQ(DayNumber(y, m, d) - epoch, day.time_since_epoch().count())
        << y << "-" << m << "-" << d;
    // iso_encoding runs from 1 for Monday to 7 for Sunday; WeekdayIndex runs from 0 to 6.
    ASSERT_EQ(WeekdayIndex(DayNumber(y, m, d)), static_cast<int>(weekday{day}.iso_encoding()) - 1);
  }
}

TEST(CalendarNames, WeekdaysAndMonths) {
  const char* const weekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(WeekdayName(i), weekdays[i]);
  // Weekdays count from 0 and months from 1, so 7, 0 and 13 are the nearest values outside, and
  // they give empty names.
  EXPECT_EQ(WeekdayName(7), "");
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(5), "May");
  EXPECT_EQ(MonthName(9), "September");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
}

// Years 70 and up fall in the 1900s, lower ones in the 2000s. The day comes from the last two
// characters, whatever the length: "9112" gives month 12 and day 12 from the same pair, and "9"
// gives year 2009, month 0, day 9. A part that does not start as a number counts as 0, as "x4"
// does, and nothing is range-checked, so month -1 and day 32 come through.
TEST(ReadDateText, TwoDigitYearsByTheCenturyRule) {
  struct Case {
    const char* text;
    HolidayDate date;
  };
  const Case cases[] = {
      {"261225", {2026, 12, 25}}, {"911225", {1991, 12, 25}}, {"691231", {2069, 12, 31}},
      {"700101", {1970, 1, 1}},   {"9112", {1991, 12, 12}},   {" 1 2 3", {2001, 2, 3}},
      {"27 7 4", {2027, 7, 4}},   {"2707x4", {2027, 7, 0}},   {"ab0101", {2000, 1, 1}},
      {"27-1+5", {2027, -1, 5}},  {".5.5.5", {2000, 0, 0}},   {"271.32", {2027, 1, 32}},
      {"9", {2009, 0, 9}},        {"", {2000, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDateText(c.text), c.date) << '"' << c.text << '"';
}

TEST(DateInWords, MonthDayAndYear) {
  EXPECT_EQ(DateInWords({1991, 12, 25}), "December 25, 1991");
  EXPECT_EQ(DateInWords({2027, 7, 4}), "July 4, 2027");
  // A month outside 1 to 12 leaves its name empty but keeps the blank before the day. With a
  // negative day the minus sign takes the place of that blank.
  EXPECT_EQ(DateInWords({2027, 13, 4}), " 4, 2027");
  EXPECT_EQ(DateInWords({2027, 1, -5}), "January-5, 2027");
}

// Each weekday named in the title is compared with the date's, ignoring case, so "Friday or
// Monday" on a Friday fails for MONDAY alone. Messages come in a fixed order, the slash first.
// "Daylight/Sunday" on a Monday gets the slash and SUNDAY messages but not the daylight one.
TEST(CheckTitleAgainstDate, RulesAndTheirMessages) {
  const std::string blanks(6, ' ');
  struct Case {
    const char* text;
    std::string weekday;
    std::vector<std::string> messages;  // empty: the text passes
  };
  const Case cases[] = {
      {"Easter Sunday", "Sunday", {}},
      {"", blanks, {}},
      {"Daylight saving time begins", "Sunday", {}},
      {"dAYlIGHT saving ends", "Saturday", {"daylight saving time must be a Sunday"}},
      {"Pay day monday", "Thursday", {"title contains `MONDAY' but day is not MONDAY"}},
      {"Pay day monday", blanks, {"title contains `MONDAY' but day is not MONDAY"}},
      {"Sunday/brunch",
       "Monday",
       {"must not contain slash (/)", "title contains `SUNDAY' but day is not SUNDAY"}},
      {"Daylight/Sunday",
       "Monday",
       {"must not contain slash (/)", "title contains `SUNDAY' but day is not SUNDAY"}},
      {"Friday or Monday", "Friday", {"title contains `MONDAY' but day is not MONDAY"}},
      {"sunday daylight",
       "sunday",
       {"daylight saving time must be a Sunday"}},  // the Sunday test is exact
  };
  for (const Case& c : cases) {
    const TitleCheck check = CheckTitleAgainstDate(c.text, c.weekday);
    EXPECT_EQ(check.ok, c.messages.empty()) << c.text;
    EXPECT_EQ(check.messages, c.messages) << c.text;
  }
}

}  // namespace
}  // namespace orbidex
