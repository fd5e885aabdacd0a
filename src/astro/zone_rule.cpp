/*
 * Reads a POSIX TZ text from front to back, then works out from it when the clocks change. The
 * parsing helpers share one string_view and cut off what they have read, so each starts where the
 * one before stopped. StateAt relies on TransitionsOfYear, which relies on LocalSecondsOf for the
 * local time of each change.
 */
#include "astro/zone_rule.h"

#include <algorithm>

#include "astro/ephemeris.h"
#include "platform/text.h"

namespace orbidex::astro {

namespace {

constexpr std::int64_t kDay = 86400;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Up to three digits; the rule's numbers are small.
bool Number(std::string_view& text, int& value, int maxDigits = 3) {
  int digits = 0;
  value = 0;
  // A digit beyond maxDigits stays in text for the caller to trip over: in "M10.12.0" the week
  // takes only the 1, and the 2 then fails the test for a dot.
  while (!text.empty() && IsDigit(text.front()) && digits < maxDigits) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++digits;
  }
  return digits > 0;
}

// "EST", "<-03>", "<+0545>".
bool Name(std::string_view& text, std::string& name) {
  if (!text.empty() && text.front() == '<') {
    const std::size_t close = text.find('>');
    // The opening bracket is at 0, so "<-03>" has close at 4 and a name of three characters, while
    // "<>" has it at 1 and is refused.
    if (close == std::string_view::npos || close < 2) return false;
    name = std::string(text.substr(1, close - 1));
    for (const char c : name)
      if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-') return false;
    text.remove_prefix(close + 1);
    return true;
  }
  std::size_t n = 0;
  while (n < text.size() && IsLetter(text[n])) ++n;
  if (n < 3) return false;
  name = std::string(text.substr(0, n));
  text.remove_prefix(n);
  return true;
}

// [+-]hh[:mm[:ss]] in seconds; hours up to 167 as rule times allow.
bool Duration(std::string_view& text, std::int32_t& seconds) {
  int sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  int hours = 0, minutes = 0, secs = 0;
  if (!Number(text, hours) || hours > 167) return false;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    if (!Number(text, minutes, 2) || minutes > 59) return false;
    if (!text.empty() && text.front() == ':') {
      text.remove_prefix(1);
      if (!Number(text, secs, 2) || secs > 59) return false;
    }
  }
  // The sign covers the whole sum: "-3:30" is -(10800 + 1800) = -12600.
  seconds = sign * (hours * 3600 + minutes * 60 + secs);
  return true;
}

// POSIX offsets count west of UTC; a zone's offset lies within a day.
bool Offset(std::string_view& text, std::int32_t& utcOffset) {
  std::int32_t west = 0;
  if (!Duration(text, west) || west > 25 * 3600 || west < -25 * 3600) return false;
  // "AEST-10" gives west = -36000 and so an offset of +36000, ten hours east.
  utcOffset = -west;
  return true;
}

int WeekdayOfDayNumber(std::int64_t dayNumber) {  // 0 Sunday
  // Day 0 is 1970-01-01, a Thursday, hence the 4. The second remainder keeps earlier days in
  // range: day -5 gives -1, then 6, a Saturday.
  return static_cast<int>(((dayNumber + 4) % 7 + 7) % 7);
}

}  // namespace

bool ZoneRule::ParseDay(std::string_view& text, RuleDay& day) {
  if (text.empty()) return false;
  if (text.front() == 'J') {
    text.remove_prefix(1);
    day.kind = RuleDay::kJulianNoLeap;
    if (!Number(text, day.number) || day.number < 1 || day.number > 365) return false;
  } else if (text.front() == 'M') {
    text.remove_prefix(1);
    day.kind = RuleDay::kMonthWeek;
    if (!Number(text, day.month, 2) || day.month < 1 || day.month > 12) return false;
    if (text.empty() || text.front() != '.') return false;
    text.remove_prefix(1);
    if (!Number(text, day.week, 1) || day.week < 1 || day.week > 5) return false;
    if (text.empty() || text.front() != '.') return false;
    text.remove_prefix(1);
    if (!Number(text, day.weekday, 1) || day.weekday > 6) return false;
  } else {
    day.kind = RuleDay::kJulianZero;
    if (!Number(text, day.number) || day.number > 365) return false;
  }
  // Without "/time" the change comes at 02:00. A written time may be negative or beyond 24 hours,
  // which moves the change to another day: "/-1" is 23:00 the day before.
  day.time = 7200;
  if (!text.empty() && text.front() == '/') {
    text.remove_prefix(1);
    if (!Duration(text, day.time)) return false;
  }
  return true;
}

// Everything is built in r and moved out at the end, so rule is unchanged when the result is
// false.
bool ZoneRule::Parse(std::string_view text, ZoneRule& rule) {
  ZoneRule r;
  if (!Name(text, r.standard_.abbreviation) || !Offset(text, r.standard_.utcOffset)) return false;
  if (!text.empty()) {
    // Daylight saving time is one hour ahead of standard time unless the text gives its own
    // offset: "AEST-10AEDT," yields 36000 + 3600 = 39600.
    ZoneState daylight{r.standard_.utcOffset + 3600, true, {}};
    if (!Name(text, daylight.abbreviation)) return false;
    if (!text.empty() && text.front() != ',' && !Offset(text, daylight.utcOffset)) return false;
    // Without dates the rule is the United States' (as the tz code reads it).
    r.start_ = {RuleDay::kMonthWeek, 0, 3, 2, 0, 7200};
    r.end_ = {RuleDay::kMonthWeek, 0, 11, 1, 0, 7200};
    if (!text.empty()) {
      if (text.front() != ',') return false;
      text.remove_prefix(1);
      if (!ParseDay(text, r.start_) || text.empty() || text.front() != ',') return false;
      text.remove_prefix(1);
      if (!ParseDay(text, r.end_) || !text.empty()) return false;
    }
    r.daylight_ = daylight;
  }
  rule = std::move(r);
  return true;
}

// The result counts seconds on the local clock as if it showed UTC; the caller must subtract the
// offset in force.
std::int64_t ZoneRule::LocalSecondsOf(const RuleDay& day, int year) {
  const std::int64_t january1 = DayNumber({year, 1, 1});
  std::int64_t dayNumber = january1;
  switch (day.kind) {
    // J60 is March 1 in every year: 59 days after January 1 in 2023, 60 days after in 2024.
    case RuleDay::kJulianNoLeap:
      // February 29 is never counted.
      dayNumber += day.number - 1 + (IsLeapYear(year) && day.number >= 60 ? 1 : 0);
      break;
    case RuleDay::kJulianZero: dayNumber += day.number; break;
    case RuleDay::kMonthWeek: {
      // M10.1.0 in 2027: October 1 is a Friday (5), (0 - 5 + 7) % 7 = 2, so October 3. M3.5.0 in
      // 2027 first reaches 34 days after March 1, past the month's 31 days, and one step back
      // gives March 28.
      const std::int64_t first = DayNumber({year, day.month, 1});
      std::int64_t d =
          first + (day.weekday - WeekdayOfDayNumber(first) + 7) % 7 + 7 * (day.week - 1);
      // Week 5 means the last such weekday of the month.
      while (d - first >= DaysInMonth(year, day.month)) d -= 7;
      dayNumber = d;
      break;
    }
  }
  return dayNumber * kDay + day.time;
}

std::vector<ZoneTransition> ZoneRule::TransitionsOfYear(int year) const {
  std::vector<ZoneTransition> out;
  if (!daylight_) return out;
  // The start is given in standard time, the end in daylight saving time.
  out.push_back({LocalSecondsOf(start_, year) - standard_.utcOffset, standard_, *daylight_});
  // With "/3" and AEDT at +11 hours, this is 16:00 UTC on the day before.
  out.push_back({LocalSecondsOf(end_, year) - daylight_->utcOffset, *daylight_, standard_});
  // South of the equator the end (April) comes before the start (October) in a calendar year.
  std::stable_sort(out.begin(), out.end(),
                   [](const ZoneTransition& a, const ZoneTransition& b) { return a.at < b.at; });
  return out;
}

ZoneState ZoneRule::StateAt(UnixSeconds t) const {
  if (!daylight_) return standard_;
  // The division must round down for times before 1970: t = -1 becomes -86400 / 86400 = -1, which
  // is December 31, 1969.
  const int year =
      DateFromDayNumber(static_cast<std::int32_t>((t >= 0 ? t : t - kDay + 1) / kDay)).year;
  // The last change at or before t, looking back into the year before.
  std::vector<ZoneTransition> changes = TransitionsOfYear(year - 1);
  for (const ZoneTransition& c : TransitionsOfYear(year)) changes.push_back(c);
  // The neighbouring years are needed because the offset can carry a change across New Year in
  // UTC, and because early January is governed by the last change of the year before.
  for (const ZoneTransition& c : TransitionsOfYear(year + 1)) changes.push_back(c);
  std::stable_sort(changes.begin(), changes.end(),
                   [](const ZoneTransition& a, const ZoneTransition& b) { return a.at < b.at; });
  ZoneState state = standard_;
  // Later changes overwrite earlier ones, so the list must be in order. A change exactly at t
  // already counts.
  for (const ZoneTransition& c : changes)
    if (c.at <= t) state = c.after;
  return state;
}

}  // namespace orbidex::astro
