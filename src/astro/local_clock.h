// The clock of a planner's place of use: a time zone's, with its daylight
// saving time and other changes, or one fixed UTC offset all year.
// Instants are Julian days (UT) as the ephemeris counts them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/time_zone.h"
#include "astro/zone_database.h"

namespace orbidex::astro {

struct ClockReading {
  int minuteOfDay = 0;   // local clock time, 0..1439, rounded to the minute
  CivilDate date;        // the local date of that minute
  double utcOffset = 0;  // hours east of UTC in force then
  std::string abbreviation;
};

// A change of the clocks as the day it falls on shows it.
struct ClockChange {
  int minuteOfDay = 0;  // the old clock's time when it changes, up to 24:00
  double offsetBefore = 0;
  double offsetAfter = 0;
  std::string abbreviationBefore;
  std::string abbreviationAfter;
  // Summer time on either side, as TimeZone::SummerTimeAt tells it.
  bool summerBefore = false;
  bool summerAfter = false;
  friend bool operator==(const ClockChange&, const ClockChange&) = default;
};

class LocalClock {
 public:
  static LocalClock Fixed(double utcOffsetHours);
  static LocalClock OfZone(TimeZone zone);

  bool followsZone() const { return zone_.has_value(); }
  // The zone's name; empty for a fixed offset.
  std::string zoneName() const { return zone_ ? zone_->name() : std::string(); }
  // The offset of a fixed clock, hours east of UTC; 0 for a zone's.
  double fixedOffset() const { return zone_ ? 0.0 : fixedOffset_; }

  ClockReading At(double julianDayUt) const;
  // The instant a local clock time of a date names. A time the clocks
  // showed twice is taken the first time; one they skipped, at the jump.
  double InstantOf(const CivilDate& date, int minuteOfDay) const;
  // The changes of a local date that runs from startJd up to endJd, with
  // their times on that date's clock.
  std::vector<ClockChange> ChangesOn(const CivilDate& date, double startJd, double endJd) const;

 private:
  double fixedOffset_ = 0;
  std::optional<TimeZone> zone_;
};

// The clock of a place: its zone when one is named and the database has
// it, else the fixed offset. problem tells why a named zone could not be
// used, and is empty otherwise.
LocalClock ClockOfPlace(std::string_view zoneName, double fixedOffsetHours,
                        const ZoneDatabase& zones, std::string& problem);

// Between the ephemeris's Julian days and the tz database's seconds.
double JulianDayOfUnix(double unixSeconds);
double UnixOfJulianDay(double julianDayUt);

}  // namespace orbidex::astro
