/*
 * Turns instants into local clock readings and back, for a clock that follows a time zone or keeps
 * one fixed offset. Whether zone_ is set decides the path in each method: with a zone the offsets
 * come from its transitions, without one from fixedOffset_. Julian days are converted to Unix
 * seconds on the way in and back on the way out.
 */
#include "astro/local_clock.h"

#include <algorithm>
#include <cmath>

namespace orbidex::astro {

namespace {

constexpr double kUnixEpochJd = 2440587.5;
constexpr double kSecondsPerDay = 86400.0;

// A Julian day in a double seldom holds a whole second exactly, so the nearest one is taken.
UnixSeconds WholeSeconds(double julianDayUt) { return std::llround(UnixOfJulianDay(julianDayUt)); }

double Hours(std::int32_t seconds) { return seconds / 3600.0; }

}  // namespace

double JulianDayOfUnix(double unixSeconds) { return kUnixEpochJd + unixSeconds / kSecondsPerDay; }
double UnixOfJulianDay(double julianDayUt) { return (julianDayUt - kUnixEpochJd) * kSecondsPerDay; }

LocalClock LocalClock::Fixed(double utcOffsetHours) {
  LocalClock clock;
  clock.fixedOffset_ = utcOffsetHours;
  return clock;
}

LocalClock LocalClock::OfZone(TimeZone zone) {
  LocalClock clock;
  clock.zone_ = std::move(zone);
  return clock;
}

LocalClock ClockOfPlace(std::string_view zoneName, double fixedOffsetHours,
                        const ZoneDatabase& zones, std::string& problem) {
  problem.clear();
  if (zoneName.empty()) return LocalClock::Fixed(fixedOffsetHours);
  TimeZone zone;
  // A zone that fails to load still yields a usable clock, so callers must look at problem to
  // learn that the fixed offset was used.
  if (zones.Load(zoneName, zone, problem) != ZoneLookup::kFound)
    return LocalClock::Fixed(fixedOffsetHours);
  return LocalClock::OfZone(std::move(zone));
}

ClockReading LocalClock::At(double julianDayUt) const {
  const double unix = UnixOfJulianDay(julianDayUt);
  ZoneState state{static_cast<std::int32_t>(std::lround(fixedOffset_ * 3600.0)), false, {}};
  // Rounding down keeps an instant half a second before a change on the old offset.
  if (zone_) state = zone_->StateAt(static_cast<UnixSeconds>(std::floor(unix)));
  const auto minutes = static_cast<std::int64_t>(std::llround((unix + state.utcOffset) / 60.0));
  // Division rounds toward zero, so days before 1970 need the shift: minute -1 gives day -1 and
  // minute 1439, not day 0 and minute -1. As rounding to the minute came first, 23:59:40 reads as
  // 0:00 of the next date.
  const std::int64_t day = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  ClockReading reading;
  reading.date = DateFromDayNumber(static_cast<std::int32_t>(day));
  reading.minuteOfDay = static_cast<int>(minutes - day * 1440);
  reading.utcOffset = zone_ ? Hours(state.utcOffset) : fixedOffset_;
  reading.abbreviation = state.abbreviation;
  return reading;
}

double LocalClock::InstantOf(const CivilDate& date, int minuteOfDay) const {
  const std::int64_t local = LocalSeconds(date, minuteOfDay);
  if (!zone_) return JulianDayOfUnix(static_cast<double>(local) - fixedOffset_ * 3600.0);
  const LocalResolution r = zone_->Resolve(local);
  const UnixSeconds instant =
      r.kind == LocalKind::kSkipped ? r.changeAt : r.matches.front().instant;
  return JulianDayOfUnix(static_cast<double>(instant));
}

std::vector<ClockChange> LocalClock::ChangesOn(const CivilDate& date, double startJd,
                                               double endJd) const {
  std::vector<ClockChange> out;
  if (!zone_) return out;
  const std::int64_t midnight = LocalSeconds(date, 0);
  for (const ZoneTransition& t :
       zone_->ChangesBetween(WholeSeconds(startJd), WholeSeconds(endJd))) {
    ClockChange c;
    // The old offset gives the time the clocks showed as they changed: a change at 01:00 UTC from
    // offset +1 gives 120, that is 2:00. The clamp admits 1440, so a change at the day's end reads
    // 24:00 on this date.
    c.minuteOfDay = static_cast<int>(
        std::clamp<std::int64_t>((t.at + t.before.utcOffset - midnight) / 60, 0, 1440));
    c.offsetBefore = Hours(t.before.utcOffset);
    c.offsetAfter = Hours(t.after.utcOffset);
    c.abbreviationBefore = t.before.abbreviation;
    c.abbreviationAfter = t.after.abbreviation;
    // The second before the change still belongs to the old state; t.at is the first of the new
    // one.
    c.summerBefore = zone_->SummerTimeAt(t.at - 1);
    c.summerAfter = zone_->SummerTimeAt(t.at);
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace orbidex::astro
