/*
 * Works out the US federal holidays by rule and writes a run of years as text lines.
 * FederalHolidays builds one year's list, with Fixed for set dates and NthWeekday for floating
 * ones. PackageHolidaysFile joins those lists, drops dates outside the run, sorts the rest and
 * adds the end marker.
 */
#include "siblings/zereruze/us_holidays.h"

#include <algorithm>

namespace orbidex::zereruze {

namespace {

constexpr int kMonday = 0;
constexpr int kThursday = 3;
constexpr int kSaturday = 5;
constexpr int kSunday = 6;

void Add(std::vector<PlannerHoliday>& out, const CivilDate& date, std::string line1,
         std::string line2 = {}) {
  out.push_back({date, std::move(line1), std::move(line2)});
}

// A fixed-date holiday and, on a weekend, its observed weekday.
void Fixed(std::vector<PlannerHoliday>& out, int year, int month, int day, const std::string& name,
           const std::string& line2 = {}) {
  const CivilDate date{year, month, day};
  Add(out, date, name, line2);
  const int weekday = Weekday(date);
  if (weekday == kSaturday) Add(out, astro::AddDays(date, -1), name, "observed");
  if (weekday == kSunday) Add(out, astro::AddDays(date, 1), name, "observed");
}

}  // namespace

CivilDate NthWeekday(int year, int month, int weekday, int n) {
  if (n < 0) {
    const CivilDate last{year, month, astro::DaysInMonth(year, month)};
    // Steps back from the month's last day to the weekday wanted. For Monday in May 2024, the 31st
    // is a Friday (4), so it goes back 4 days to the 27th.
    return astro::AddDays(last, -((Weekday(last) - weekday + 7) % 7));
  }
  const CivilDate first{year, month, 1};
  // Adding 7 keeps the remainder from going negative. For the fourth Thursday of November 2024,
  // the 1st is a Friday: (3 - 4 + 7) % 7 = 6, and 6 + 21 days on is the 28th.
  const int shift = (weekday - Weekday(first) + 7) % 7;
  return astro::AddDays(first, shift + 7 * (n - 1));
}

std::vector<PlannerHoliday> FederalHolidays(int year) {
  std::vector<PlannerHoliday> out;
  Fixed(out, year, 1, 1, "New Year's Day");
  Add(out, NthWeekday(year, 1, kMonday, 3), "Martin Luther King Jr. Day");
  Add(out, NthWeekday(year, 2, kMonday, 3), "Washington's Birthday", "Presidents' Day");
  Add(out, NthWeekday(year, 5, kMonday, -1), "Memorial Day");
  Fixed(out, year, 6, 19, "Juneteenth National Independence Day");
  Fixed(out, year, 7, 4, "Independence Day");
  Add(out, NthWeekday(year, 9, kMonday, 1), "Labor Day");
  Add(out, NthWeekday(year, 10, kMonday, 2), "Columbus Day");
  Fixed(out, year, 11, 11, "Veterans Day");
  Add(out, NthWeekday(year, 11, kThursday, 4), "Thanksgiving Day");
  Fixed(out, year, 12, 25, "Christmas Day");
  return out;
}

std::string PackageHolidaysFile(int firstYear, int yearCount) {
  std::vector<PlannerHoliday> all;
  // The year after the last can lend an observed New Year's Day.
  for (int year = firstYear; year <= firstYear + yearCount; ++year) {
    for (auto& h : FederalHolidays(year)) all.push_back(std::move(h));
  }
  // Removes the rest of the extra year, and an observed day before the run: from 2022 on, that is
  // 31 December 2021.
  std::erase_if(all, [&](const PlannerHoliday& h) {
    return h.date.year < firstYear || h.date.year >= firstYear + yearCount;
  });
  // Sorting is needed because Fixed appends a Friday observance after its Saturday holiday.
  std::stable_sort(all.begin(), all.end(), [](const PlannerHoliday& a, const PlannerHoliday& b) {
    return astro::DayNumber(a.date) < astro::DayNumber(b.date);
  });
  std::string file;
  for (const PlannerHoliday& h : all) {
    file += HolidayDateField({h.date.year, h.date.month, h.date.day}) + "," + h.line1;
    if (!h.line2.empty()) file += "/" + h.line2;
    file += "\r\n";
  }
  file += std::string(kHolidayEndMarker) + ",null\r\n";
  return file;
}

}  // namespace orbidex::zereruze
