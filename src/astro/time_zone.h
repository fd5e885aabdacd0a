// A time zone's history as the system's tz database holds it (a TZif file
// under /usr/share/zoneinfo): the UTC offset in force at any instant,
// daylight saving time included, and what a local clock reading means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/zone_rule.h"

namespace orbidex::astro {

// "Europe/London", "America/Argentina/Buenos_Aires", "Etc/GMT-14", "UTC":
// parts of letters, digits, "_", "+" and "-" between single "/". Nothing
// else may name a file under the database's directory.
bool IsZoneName(std::string_view name);

// The local clock reading of a date and a minute of the day, as seconds
// counted like UTC seconds since 1970 (no offset applied).
std::int64_t LocalSeconds(const CivilDate& date, int minuteOfDay);

enum class LocalKind {
  kUnique,    // the clocks showed that time once
  kRepeated,  // twice: the clocks went back over it
  kSkipped,   // never: the clocks jumped over it
};

// One reading of a local time: the zone's state and the instant it names.
struct LocalMatch {
  ZoneState state;
  UnixSeconds instant = 0;
};

struct LocalResolution {
  LocalKind kind = LocalKind::kUnique;
  // Unique: one match. Repeated: the earlier first. Skipped: the state
  // before the jump and the state after it, each with the instant the
  // reading would name at that offset.
  std::vector<LocalMatch> matches;
  UnixSeconds changeAt = 0;  // skipped: when the clocks jumped
};

class TimeZone {
 public:
  // The zone of a TZif file's bytes (versions 1 to 4); any bytes are safe.
  // False with the reason when they are not such a file.
  static bool FromFile(std::string_view name, std::string_view bytes, TimeZone& zone,
                       std::string& error);

  const std::string& name() const { return name_; }
  ZoneState StateAt(UnixSeconds t) const;
  // The changes of the UTC offset with from <= at < to, in order of time.
  std::vector<ZoneTransition> ChangesBetween(UnixSeconds from, UnixSeconds to) const;
  // Whether the offset in force at t is the zone's summer time, by what the
  // clocks do rather than the database's flag (which marks Ireland's winter
  // and Morocco's Ramadan time as daylight saving): the clocks went forward
  // into it and go back out of it within a year. Anything else, a lasting
  // change of the standard offset included, is standard time.
  bool SummerTimeAt(UnixSeconds t) const;
  LocalResolution Resolve(std::int64_t localSeconds) const;

 private:
  std::string name_;
  std::vector<UnixSeconds> times_;    // transitions, ascending
  std::vector<std::uint8_t> typeOf_;  // the state after each transition
  std::vector<ZoneState> types_;      // type 0 holds before the first
  std::optional<ZoneRule> rule_;      // after the last transition
};

}  // namespace orbidex::astro
