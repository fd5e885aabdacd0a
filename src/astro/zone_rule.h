// The rule a time zone file gives for the times after its last listed
// transition: a POSIX TZ text such as "AEST-10AEDT,M10.1.0,M4.1.0/3".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::astro {

// Seconds since 1970-01-01 00:00 UTC.
using UnixSeconds = std::int64_t;

// What a zone's clocks show at some time: the offset, whether it is
// daylight saving time, and the abbreviation ("BST", "AEDT", "-03").
struct ZoneState {
  std::int32_t utcOffset = 0;  // seconds east of UTC
  bool dst = false;
  std::string abbreviation;
  friend bool operator==(const ZoneState&, const ZoneState&) = default;
};

// A moment at which a zone's clocks change.
struct ZoneTransition {
  UnixSeconds at = 0;
  ZoneState before;
  ZoneState after;
};

class ZoneRule {
 public:
  // False for a text that is not a TZ rule; an empty text is no rule.
  static bool Parse(std::string_view text, ZoneRule& rule);

  ZoneState StateAt(UnixSeconds t) const;
  // The changes of one calendar year (UTC), in order of time.
  std::vector<ZoneTransition> TransitionsOfYear(int year) const;

 private:
  // A day of the year as the rule writes it, and the local time on it.
  struct RuleDay {
    enum Kind { kJulianNoLeap, kJulianZero, kMonthWeek } kind = kMonthWeek;
    int number = 0;  // Jn and n
    int month = 3, week = 2, weekday = 0;
    std::int32_t time = 7200;  // seconds after local midnight
  };
  static bool ParseDay(std::string_view& text, RuleDay& day);
  static std::int64_t LocalSecondsOf(const RuleDay& day, int year);

  ZoneState standard_;
  std::optional<ZoneState> daylight_;
  RuleDay start_;
  RuleDay end_{RuleDay::kMonthWeek, 0, 11, 1, 0, 7200};
};

}  // namespace orbidex::astro
