// What a time zone field of the natal form says about the UTC offset
// fields: the offset in force at the birth (summer time included),
// a birth time the clocks skipped or showed twice, and the offset a
// planner's zone has at the start of its period. Nothing here touches the
// screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/time_zone.h"
#include "astro/zone_database.h"

namespace orbidex::rezazeva {

// The zones of the form, each read from the database once.
class ZoneCache {
 public:
  explicit ZoneCache(const astro::ZoneDatabase& zones) : zones_(zones) {}
  const astro::ZoneDatabase& database() const { return zones_; }
  // The zone of a name, or null with what is wrong.
  const astro::TimeZone* Find(std::string_view name, astro::ZoneLookup* lookup = nullptr);

 private:
  struct Entry {
    astro::ZoneLookup lookup;
    std::optional<astro::TimeZone> zone;
  };
  const astro::ZoneDatabase& zones_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// The check of a zone field beyond its form: "" when the database has the
// zone (or has no zones at all, see ZoneFieldNote), else the message beside
// the field.
std::string ZoneFieldProblem(std::string_view text, ZoneCache& zones);
// What stands beside a zone field whose text is right: the hint, or word
// that there is no database to look the zone up in.
struct FieldNote {
  std::string text;
  bool attention = false;
};
FieldNote ZoneFieldNote(std::string_view text, ZoneCache& zones, std::string_view hint);

// The offsets a zone allows for a local birth time, rounded to the minute.
struct BirthClock {
  astro::LocalKind kind = astro::LocalKind::kUnique;
  std::vector<astro::ZoneState> states;  // empty: the zone says nothing
  std::vector<bool> summer;              // each state's, by what the clocks did
  bool known() const { return !states.empty(); }
};
BirthClock BirthClockOf(const astro::TimeZone* zone, const astro::CivilDate& date, int minuteOfDay);

// The offset text to fill in when the zone leaves one choice, else "".
std::string OffsetToFill(const BirthClock& clock);
// Whether a typed offset (hours) is one the zone allows; true when the zone
// says nothing.
bool ZoneAllows(const BirthClock& clock, double hours);
// The message beside an offset the zone does not allow, and the note beside
// one it does; both fit the offset field's room (53 characters).
std::string OffsetProblem(const BirthClock& clock, int minuteOfDay);
std::string OffsetNote(const BirthClock& clock, double hours, std::string_view zoneName,
                       int minuteOfDay);

// The planner's zone at noon on the first day of its period.
std::optional<astro::ZoneState> UseZoneStart(const astro::TimeZone* zone, int plannerMonth,
                                             int plannerYear);
// "AEDT on 1 Jan 2027; the planner follows the zone".
std::string UseOffsetNote(const astro::ZoneState& state, int plannerMonth, int plannerYear);

}  // namespace orbidex::rezazeva
