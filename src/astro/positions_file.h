// The planet positions of a planner's period (BASE.POS): for every day the
// ten bodies at local noon at the place of use, the Moon's phase, the day's
// events to the minute of the local clock, and the clock's changes; for the
// person, the transits to the birth chart, the Moon's void of course and the
// passages within orb: the records, and the file's writer and reader. They
// are computed by astro/planner_positions.h and astro/personal_events.h.
// The text format is described in docs/positions-file.md.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "astro/local_clock.h"
#include "astro/natal_file/calendar.h"
#include "astro/natal_file/natal_file.h"
#include "astro/natal_file/zodiac.h"
#include "astro/personal_records.h"
#include "astro/sky_records.h"

namespace orbidex::astro {

struct BodyDay {
  double longitude = 0;  // degrees at local noon
  double speed = 0;      // degrees per day
  int sign = 1;          // 1..12
  bool retrograde = false;
  friend bool operator==(const BodyDay&, const BodyDay&) = default;
};

enum class EventKind {
  kIngress,  // a body enters a sign (the Moon's sign changes among them)
  kPhase,    // new Moon, first quarter, full Moon, last quarter
  kStation,  // a body turns retrograde or direct
  kTransit,  // a body makes an exact aspect to a natal point
  kAspect,   // two bodies make an exact aspect
};

// The Moon's true node among the bodies of the events: its sign changes
// are ingresses of this body.
inline constexpr int kTrueNode = kBodyCount;
// "True Node" in the file, the node's name beside the bodies'.
std::string_view BodyOrNodeName(int body);

enum MoonQuarter : int { kNewMoon = 0, kFirstQuarter, kFullMoon, kLastQuarter };

// "New Moon", "First Quarter", "Full Moon", "Last Quarter".
std::string_view QuarterName(int quarter);
// The name of the Moon's phase for an elongation of the Moon from the Sun
// (0 new, 180 full) when no quarter falls on the day: "Waxing Crescent",
// "Waxing Gibbous", "Waning Gibbous", "Waning Crescent".
std::string_view PhaseNameOfAngle(double elongation);

struct SkyEvent {
  int minuteOfDay = 0;  // local clock time, 0..1439
  EventKind kind = EventKind::kIngress;
  int body = kSun;          // the Moon for phases; kTrueNode for the node's ingresses
  int sign = 0;             // ingress: the sign entered, 1..12
  int quarter = 0;          // phase: MoonQuarter
  bool retrograde = false;  // station: true when the body turns retrograde
  double utcOffset = 0;     // hours east of UTC of the clock time
  AspectKind aspect = AspectKind::kConjunction;  // transit, aspect
  int target = 0;        // transit: the natal point; aspect: the second body
  double longitude = 0;  // phase: the Moon's longitude at the quarter
  friend bool operator==(const SkyEvent&, const SkyEvent&) = default;
};

// An event's instant in minutes of UT from the start of its day's date, for
// putting events of one day in order of time.
inline double EventInstantMinutes(const SkyEvent& event) {
  return event.minuteOfDay - event.utcOffset * 60.0;
}

struct DayPositions {
  CivilDate date;
  std::array<BodyDay, kBodyCount> bodies{};
  BodyDay node;  // the Moon's true north node at local noon
  RiseSet sun;   // the Sun's and the Moon's rising and setting that day
  RiseSet moon;
  // The Moon's elongation from the Sun in ecliptic longitude at local noon,
  // 0..360: 0 new Moon, 90 first quarter, 180 full, 270 last quarter.
  double moonPhaseAngle = 0;
  // The quarter that falls on the day, else the phase at noon.
  std::string moonPhaseName;
  std::vector<SkyEvent> events;  // in order of time
  // The clock at local noon, and its changes during the day.
  double utcOffset = 0;
  std::string zoneAbbreviation;  // empty for a fixed offset
  std::vector<ClockChange> clockChanges;
  friend bool operator==(const DayPositions&, const DayPositions&) = default;
};

struct PlannerPositions {
  std::string baseName;
  char plannerSize = 'B';
  int plannerMonth = 0;  // 0: the whole year
  int plannerYear = 2000;
  double useLatitude = 0;
  double useLongitude = 0;
  double useUtcOffset = 0;  // the fixed offset of the natal file
  // The natal file's zone of use (when it is a zone name), and whether the
  // times follow it; they are at the fixed offset when it was not to be had.
  std::string useZone;
  bool followsZone = false;
  NatalPoints natalPoints{};  // the birth chart the transits were found to
  std::vector<DayPositions> days;
  std::vector<Eclipse> eclipses;         // those whose greatest falls in the period, in order
  std::vector<VoidOfCourse> voids;       // those that touch the period, in order
  std::vector<TransitPassage> passages;  // those that touch the period
  friend bool operator==(const PlannerPositions&, const PlannerPositions&) = default;
};

// Days of the planner's period: the month, or the whole year for month 0.
int PeriodDayCount(int plannerMonth, int plannerYear);

// The zone field of a positions file for a natal file's zone of use: the
// name when it is one, else empty.
std::string PositionsZoneName(const NatalDetails& details);

// "SMITH" -> "SMITH.POS".
std::string PositionsFileName(std::string_view baseName);

// The file's bytes, CR LF lines. Write it through a temporary file and rename.
std::string WritePositionsFile(const PlannerPositions& positions);

struct PositionsFileContents {
  PlannerPositions positions;
  std::string error;  // empty when the whole file was read
  bool ok() const { return error.empty(); }
};

// Reads a positions file's bytes, of this format or the first one (fixed
// offsets only); any bytes are safe. On failure error names the first line
// that is wrong.
PositionsFileContents ReadPositionsFile(std::string_view bytes);

}  // namespace orbidex::astro
