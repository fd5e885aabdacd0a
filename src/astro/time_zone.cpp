/*
 * Finds the UTC offset in force at an instant and the instants a local clock reading can name,
 * from a zone's listed transitions and an optional rule that carries on after them. FromFile has
 * to fill a zone before it is queried. StateAt is the basic lookup; ChangesBetween uses it to keep
 * the transitions that really move the offset, and SummerTimeAt and Resolve work from those
 * changes.
 */
#include "astro/time_zone.h"

#include <algorithm>
#include <utility>

#include "astro/tzif_file.h"

namespace orbidex::astro {

namespace {

constexpr std::int64_t kDay = 86400;
// Further than any offset from UTC: a local time's instant lies within it.
constexpr std::int64_t kReach = 27 * 3600;
// The calendar arithmetic counts days in 32 bits; no planner or birth
// comes near these years.
constexpr UnixSeconds kEarliest = -5'000'000'000'000LL;
constexpr UnixSeconds kLatest = 5'000'000'000'000LL;

int YearOf(UnixSeconds t) {
  t = std::clamp(t, kEarliest, kLatest);
  // Rounds down before 1970 as well: t = -1 gives day -1, where plain division would give day 0
  // and the wrong year.
  const std::int64_t day = t >= 0 ? t / kDay : (t - kDay + 1) / kDay;
  return DateFromDayNumber(static_cast<std::int32_t>(day)).year;
}

bool ZonePartChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+' || c == '-';
}

}  // namespace

bool IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Characters since the last "/". Zero at a "/" means a leading or doubled one, zero at the end a
  // trailing one or nothing after it.
  std::size_t partLength = 0;
  for (const char c : name) {
    if (c == '/') {
      if (partLength == 0) return false;
      partLength = 0;
    } else if (ZonePartChar(c)) {
      // A part never starts with "-", so no part reads as an option.
      if (partLength == 0 && c == '-') return false;
      ++partLength;
    } else {
      return false;
    }
  }
  return partLength > 0;
}

std::int64_t LocalSeconds(const CivilDate& date, int minuteOfDay) {
  // Widened before multiplying, as 24,856 days of 86,400 seconds already exceed 32 bits.
  return static_cast<std::int64_t>(DayNumber(date)) * kDay + std::int64_t{minuteOfDay} * 60;
}

bool TimeZone::FromFile(std::string_view name, std::string_view bytes, TimeZone& zone,
                        std::string& error) {
  // Parsed into a temporary, so a failed read leaves the caller's zone unchanged.
  TzifContents contents;
  if (!ReadTzifFile(bytes, contents, error)) return false;
  zone.name_ = std::string(name);
  zone.times_ = std::move(contents.times);
  zone.typeOf_ = std::move(contents.typeOf);
  zone.types_ = std::move(contents.types);
  zone.rule_ = std::move(contents.rule);
  return true;
}

ZoneState TimeZone::StateAt(UnixSeconds t) const {
  if (times_.empty()) return rule_ ? rule_->StateAt(t) : types_.front();
  if (t < times_.front()) return types_.front();
  // The rule already answers at the last listed transition itself; without a rule the last listed
  // state holds for good.
  if (t >= times_.back() && rule_) return rule_->StateAt(t);
  // The first transition later than t, so the one before it is in force and a transition's own
  // second belongs to the new state. The early return above keeps the index from going below zero.
  const auto after = std::upper_bound(times_.begin(), times_.end(), t);
  return types_[typeOf_[static_cast<std::size_t>(after - times_.begin() - 1)]];
}

std::vector<ZoneTransition> TimeZone::ChangesBetween(UnixSeconds from, UnixSeconds to) const {
  std::vector<ZoneTransition> out;
  const auto add = [&](UnixSeconds at) {
    // Relies on instants being offered in ascending order: one that is not later than the last
    // kept change is dropped.
    if (at < from || at >= to || (!out.empty() && out.back().at >= at)) return;
    const ZoneState before = StateAt(at - 1);
    const ZoneState after = StateAt(at);
    // A transition that alters only other parts of the state, not the offset, is no change here.
    if (before.utcOffset != after.utcOffset) out.push_back({at, before, after});
  };
  for (const UnixSeconds at : times_) add(at);
  if (rule_) {
    // The rule takes over after the last listed transition.
    const UnixSeconds ruleFrom = times_.empty() ? from : std::max(from, times_.back() + 1);
    for (int year = YearOf(ruleFrom); year <= YearOf(to); ++year)
      for (const ZoneTransition& t : rule_->TransitionsOfYear(year))
        if (t.at >= ruleFrom) add(t.at);
  }
  return out;
}

bool TimeZone::SummerTimeAt(UnixSeconds t) const {
  constexpr UnixSeconds kYear = 366 * 86400LL;
  // The end is exclusive, so t + 1 lets a change at t itself count as the one that led into the
  // present offset. The search for the way back starts at that same t + 1, which leaves no gap and
  // no overlap.
  const std::vector<ZoneTransition> before = ChangesBetween(t - kYear, t + 1);
  if (before.empty()) return false;
  const ZoneTransition& in = before.back();
  if (in.after.utcOffset <= in.before.utcOffset) return false;
  const std::vector<ZoneTransition> after = ChangesBetween(t + 1, in.at + kYear);
  return !after.empty() && after.front().after.utcOffset < in.after.utcOffset;
}

// Tries each offset in force around the reading and keeps those that really hold at the instant
// they give. If clocks go back from +3600 to 0 at 100000, the reading 101800 gives 98200 and
// 101800, both valid, so it is repeated.
LocalResolution TimeZone::Resolve(std::int64_t localSeconds) const {
  const std::vector<ZoneTransition> changes =
      ChangesBetween(localSeconds - kReach, localSeconds + kReach);
  std::vector<ZoneState> states = {StateAt(localSeconds - kReach)};
  for (const ZoneTransition& c : changes) states.push_back(c.after);

  LocalResolution result;
  for (const ZoneState& s : states) {
    const UnixSeconds instant = localSeconds - s.utcOffset;
    const ZoneState at = StateAt(instant);
    // The same offset can occur twice among the states; its instant must not count as a second
    // match.
    const bool known = std::any_of(result.matches.begin(), result.matches.end(),
                                   [&](const LocalMatch& m) { return m.instant == instant; });
    if (at.utcOffset == s.utcOffset && !known) result.matches.push_back({at, instant});
  }
  std::sort(result.matches.begin(), result.matches.end(),
            [](const LocalMatch& a, const LocalMatch& b) { return a.instant < b.instant; });
  // Only the earliest and the latest are kept, since a repeated time is reported as a pair.
  if (result.matches.size() > 2)
    result.matches.erase(result.matches.begin() + 1, result.matches.end() - 1);
  if (result.matches.size() == 2) {
    result.kind = LocalKind::kRepeated;
    return result;
  }
  if (result.matches.size() == 1) return result;

  for (const ZoneTransition& c : changes) {
    // Clocks going forward from 0 to +3600 at 100000 skip the readings 100000 to 103599. For
    // 101800 the state before gives 101800 and the state after gives 98200, so here the first
    // match is the later instant.
    if (localSeconds >= c.at + c.before.utcOffset && localSeconds < c.at + c.after.utcOffset) {
      result.kind = LocalKind::kSkipped;
      result.matches = {{c.before, localSeconds - c.before.utcOffset},
                        {c.after, localSeconds - c.after.utcOffset}};
      result.changeAt = c.at;
      return result;
    }
  }
  // Not reached for a consistent zone; the offset at the reading stands.
  const ZoneState guess = StateAt(localSeconds);
  result.matches = {{guess, localSeconds - guess.utcOffset}};
  return result;
}

}  // namespace orbidex::astro
