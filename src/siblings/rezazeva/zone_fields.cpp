/*
 * Works out what a time zone says about a clock time and words it for the form's zone and offset
 * fields. Names go through ZoneCache to a zone; BirthClockOf turns that zone and a local date and
 * time into the offsets that could apply, and the functions after it fill, check or explain the
 * typed offset from that result. Offsets are rounded to whole minutes before they are compared or
 * shown. For the place of use, the zone is read on the planner's first day instead.
 */
#include "siblings/rezazeva/zone_fields.h"

#include <cmath>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "platform/text.h"

namespace orbidex::rezazeva {

namespace {

// The natal file holds offsets to the minute; so does the form.
astro::ZoneState ToMinute(astro::ZoneState state) {
  // Rounds to the nearest minute, in seconds: an offset of -75 is -1.25 minutes and becomes -60.
  state.utcOffset = static_cast<std::int32_t>(std::lround(state.utcOffset / 60.0) * 60);
  return state;
}

double Hours(const astro::ZoneState& state) { return state.utcOffset / 3600.0; }

std::string OffsetAndName(const astro::ZoneState& state) {
  std::string text = astro::FormatUtcOffset(Hours(state));
  if (!state.abbreviation.empty()) text += " " + state.abbreviation;
  return text;
}

std::string TimeText(int minuteOfDay) {
  return astro::FormatPadded(minuteOfDay / 60, 2) + ":" + astro::FormatPadded(minuteOfDay % 60, 2);
}

// "BST, summer time", "LMT, local mean time".
std::string Describe(const astro::ZoneState& state, bool summer) {
  const std::string name =
      state.abbreviation.empty() ? astro::FormatUtcOffset(Hours(state)) : state.abbreviation;
  // Local mean time is tested before the summer flag, as it would otherwise be called standard
  // time.
  const char* kind = state.abbreviation == "LMT" ? "local mean time"
                     : summer                    ? "summer time"
                                                 : "standard time";
  return name + ", " + kind;
}

// The state of the typed offset, as an index into clock.states; -1: none.
int Chosen(const BirthClock& clock, double hours) {
  // Hours are fractions such as 1/3 for 20 minutes, so they are compared with a tolerance; it is
  // far below one minute (about 0.0167 hours), so neighbouring offsets stay distinct.
  for (std::size_t i = 0; i < clock.states.size(); ++i)
    if (std::fabs(Hours(clock.states[i]) - hours) < 1e-6) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Loads a name on its first request and remembers failures too, so an unknown name is not looked
// up in the database again. The returned pointer leads into the cache entry, so it must not be
// used after the cache is gone; it is null unless the lookup was kFound.
const astro::TimeZone* ZoneCache::Find(std::string_view name, astro::ZoneLookup* lookup) {
  auto found = entries_.find(name);
  if (found == entries_.end()) {
    Entry entry;
    astro::TimeZone zone;
    std::string message;
    entry.lookup = zones_.Load(name, zone, message);
    if (entry.lookup == astro::ZoneLookup::kFound) entry.zone = std::move(zone);
    found = entries_.emplace(std::string(name), std::move(entry)).first;
  }
  if (lookup) *lookup = found->second.lookup;
  return found->second.zone ? &*found->second.zone : nullptr;
}

// An empty result means no objection. A missing database is no objection either, since the name
// cannot be checked then; ZoneFieldNote tells the user about it.
std::string ZoneFieldProblem(std::string_view text, ZoneCache& zones) {
  const std::string_view name = TrimBlanks(text);
  if (name.empty()) return "";
  astro::ZoneLookup lookup = astro::ZoneLookup::kFound;
  zones.Find(name, &lookup);
  switch (lookup) {
    case astro::ZoneLookup::kFound:
    case astro::ZoneLookup::kNoDatabase: return "";
    case astro::ZoneLookup::kBadName: return "write it as Area/City";
    case astro::ZoneLookup::kUnknown: return "not a known time zone";
    case astro::ZoneLookup::kDamaged: return "its zone file is damaged";
  }
  return "";
}

FieldNote ZoneFieldNote(std::string_view text, ZoneCache& zones, std::string_view hint) {
  if (!TrimBlanks(text).empty() && !zones.database().Available())
    return {"no zone database here", true};
  return {std::string(hint), false};
}

BirthClock BirthClockOf(const astro::TimeZone* zone, const astro::CivilDate& date,
                        int minuteOfDay) {
  BirthClock clock;
  if (!zone) return clock;
  const astro::LocalResolution r = zone->Resolve(astro::LocalSeconds(date, minuteOfDay));
  clock.kind = r.kind;
  // The two vectors grow together: summer[i] belongs to states[i], and OffsetNote reads both with
  // one index.
  for (const astro::LocalMatch& m : r.matches) {
    clock.states.push_back(ToMinute(m.state));
    clock.summer.push_back(zone->SummerTimeAt(m.instant));
  }
  // A change of less than a minute leaves one offset to the minute.
  if (clock.states.size() == 2 && clock.states[0].utcOffset == clock.states[1].utcOffset) {
    // Offsets of 1172 and 1200 seconds, for example, both become 1200, which leaves nothing to
    // choose. Both vectors shrink to stay paired, and the kind becomes kUnique so that
    // OffsetToFill can supply the offset.
    clock.states.pop_back();
    clock.summer.pop_back();
    clock.kind = astro::LocalKind::kUnique;
  }
  return clock;
}

// A repeated or skipped time gives no text, because two offsets are possible and the user has to
// choose one.
std::string OffsetToFill(const BirthClock& clock) {
  if (clock.kind != astro::LocalKind::kUnique || !clock.known()) return "";
  return astro::FormatUtcOffset(Hours(clock.states.front()));
}

// Without a known clock there is nothing to contradict, so any offset passes.
bool ZoneAllows(const BirthClock& clock, double hours) {
  return !clock.known() || Chosen(clock, hours) >= 0;
}

// Names the offsets ZoneAllows would accept. The repeated and skipped cases read two states, so a
// clock of those kinds must hold both.
std::string OffsetProblem(const BirthClock& clock, int minuteOfDay) {
  if (!clock.known()) return "";
  const std::string time = TimeText(minuteOfDay);
  switch (clock.kind) {
    case astro::LocalKind::kUnique:
      return "the zone had " + OffsetAndName(clock.states[0]) + " then (empty it to differ)";
    case astro::LocalKind::kRepeated:
      return time + " came twice: " + OffsetAndName(clock.states[0]) + " first, " +
             OffsetAndName(clock.states[1]) + " next";
    case astro::LocalKind::kSkipped:
      return "no " + time + " that night: " + OffsetAndName(clock.states[0]) + " or " +
             OffsetAndName(clock.states[1]);
  }
  return "";
}

std::string OffsetNote(const BirthClock& clock, double hours, std::string_view zoneName,
                       int minuteOfDay) {
  const int index = Chosen(clock, hours);
  // Covers an unknown clock as well as an offset the zone did not have; OffsetProblem words the
  // latter.
  if (index < 0) return "";
  const astro::ZoneState* chosen = &clock.states[static_cast<std::size_t>(index)];
  const std::string time = TimeText(minuteOfDay);
  const std::string name =
      chosen->abbreviation.empty() ? astro::FormatUtcOffset(hours) : chosen->abbreviation;
  switch (clock.kind) {
    case astro::LocalKind::kUnique:
      return Describe(*chosen, clock.summer[static_cast<std::size_t>(index)]) + " in " +
             std::string(zoneName);
    case astro::LocalKind::kRepeated: return name + " chosen: " + time + " came twice that night";
    case astro::LocalKind::kSkipped: return name + " chosen: there was no " + time + " that night";
  }
  return "";
}

std::optional<astro::ZoneState> UseZoneStart(const astro::TimeZone* zone, int plannerMonth,
                                             int plannerYear) {
  if (!zone) return std::nullopt;
  // Month 0 stands for a whole-year planner, which starts in January.
  const astro::CivilDate first{plannerYear, plannerMonth == 0 ? 1 : plannerMonth, 1};
  // Noon stays clear of clock changes, which usually come at night. For Melbourne and a whole-year
  // planner of 2027 this reads 1 January at 12:00 and gives 39600 seconds, or 11 hours.
  const astro::LocalResolution r = zone->Resolve(astro::LocalSeconds(first, 12 * 60));
  return ToMinute(r.matches.back().state);
}

// The month is mapped as in UseZoneStart, so the date shown is the day the state was read for:
// month 0 of 2027 gives 2027-01-01.
std::string UseOffsetNote(const astro::ZoneState& state, int plannerMonth, int plannerYear) {
  const std::string name =
      state.abbreviation.empty() ? astro::FormatUtcOffset(Hours(state)) : state.abbreviation;
  return name + " on " + astro::FormatPadded(plannerYear, 4) + "-" +
         astro::FormatPadded(plannerMonth == 0 ? 1 : plannerMonth, 2) +
         "-01; the planner follows the zone";
}

}  // namespace orbidex::rezazeva
