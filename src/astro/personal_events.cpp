#include "astro/personal_events.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/natal_chart.h"
#include "astro/void_of_course.h"

namespace orbidex::astro {

namespace {

// Whatever the place of use's clock, its day lies within 14 hours of UT's.
constexpr double kLocalDayReach = 15.0 / 24.0;

class PeriodDays {
 public:
  explicit PeriodDays(PlannerPositions& positions)
      : positions_(positions),
        first_(DayNumber(positions.days.front().date)),
        count_(static_cast<std::int32_t>(positions.days.size())) {}

  // The day of the period a moment falls on, or null.
  DayPositions* DayOf(const PlannerMoment& moment) {
    const std::int32_t k = DayNumber(moment.date) - first_;
    return k >= 0 && k < count_ ? &positions_.days[static_cast<std::size_t>(k)] : nullptr;
  }

  // Whether a span of the planner's time touches the period's days.
  bool Touches(std::int64_t fromMinute, std::int64_t untilMinute) const {
    return untilMinute >= static_cast<std::int64_t>(first_) * 1440 &&
           fromMinute < static_cast<std::int64_t>(first_ + count_) * 1440;
  }

 private:
  PlannerPositions& positions_;
  std::int32_t first_;
  std::int32_t count_;
};

void AddEvents(const std::vector<ExactAspect>& found, EventKind kind, const LocalClock& clock,
               PeriodDays& days) {
  for (const ExactAspect& a : found) {
    SkyEvent event;
    const PlannerMoment moment = PlannerTimeOf(clock, a.julianDayUt, &event.utcOffset);
    DayPositions* day = days.DayOf(moment);
    if (!day) continue;
    event.minuteOfDay = moment.minuteOfDay;
    event.kind = kind;
    event.body = a.body;
    event.aspect = a.kind;
    event.target = a.target;
    day->events.push_back(event);
  }
}

// The Sun's and the Moon's aspect at a quarter, and the Moon's sign change
// that ends a void of course, are the sky's own events found by another
// search: each to well under a second, yet the two may fall either side of
// a half minute. The person's copy takes the sky's clock time, so that one
// instant prints one minute on every page.
bool SameInstant(const SkyEvent& a, int minuteOfDay, double utcOffset) {
  return std::abs(EventInstantMinutes(a) - (minuteOfDay - utcOffset * 60.0)) <= 1.0;
}

bool QuarterOfAspect(AspectKind kind, int quarter) {
  switch (kind) {
    case AspectKind::kConjunction: return quarter == kNewMoon;
    case AspectKind::kOpposition: return quarter == kFullMoon;
    case AspectKind::kSquare: return quarter == kFirstQuarter || quarter == kLastQuarter;
    default: return false;
  }
}

void ShareQuarterTimes(DayPositions& day) {
  for (SkyEvent& aspect : day.events) {
    if (aspect.kind != EventKind::kAspect || aspect.body != kSun || aspect.target != kMoon)
      continue;
    for (const SkyEvent& e : day.events)
      if (e.kind == EventKind::kPhase && QuarterOfAspect(aspect.aspect, e.quarter) &&
          SameInstant(e, aspect.minuteOfDay, aspect.utcOffset)) {
        aspect.minuteOfDay = e.minuteOfDay;
        aspect.utcOffset = e.utcOffset;
      }
  }
}

void ShareIngressTime(PeriodDays& days, PlannerMoment& moment, double& utcOffset) {
  const DayPositions* day = days.DayOf(moment);
  if (!day) return;
  for (const SkyEvent& e : day->events)
    if (e.kind == EventKind::kIngress && e.body == kMoon &&
        SameInstant(e, moment.minuteOfDay, utcOffset)) {
      moment.minuteOfDay = e.minuteOfDay;
      utcOffset = e.utcOffset;
    }
}

// What an earlier call added gives way to this chart's. True when there
// are days to search.
bool ClearPersonalEvents(const NatalChart& chart, PlannerPositions& positions) {
  positions.natalPoints = NatalPointsOf(chart);
  positions.voids.clear();
  positions.passages.clear();
  for (DayPositions& day : positions.days)
    std::erase_if(day.events, [](const SkyEvent& e) {
      return e.kind == EventKind::kTransit || e.kind == EventKind::kAspect;
    });
  return !positions.days.empty();
}

void AddFoundEvents(const TransitSearch& found, const LocalClock& clock,
                    PlannerPositions& positions) {
  PeriodDays days(positions);
  AddEvents(found.transits, EventKind::kTransit, clock, days);
  AddEvents(found.aspects, EventKind::kAspect, clock, days);
  for (DayPositions& day : positions.days) ShareQuarterTimes(day);
  // In order of time: in the hour the clocks go back the same clock minute
  // comes twice, so the clock minute alone does not order them.
  for (DayPositions& day : positions.days)
    std::stable_sort(day.events.begin(), day.events.end(),
                     [](const SkyEvent& a, const SkyEvent& b) {
                       return EventInstantMinutes(a) < EventInstantMinutes(b);
                     });

  std::vector<double> moonAspects;
  for (const ExactAspect& a : found.aspects)
    if (a.body == kMoon || a.target == kMoon) moonAspects.push_back(a.julianDayUt);
  for (const VoidSpan& span : VoidsOfCourse(moonAspects, found.moonIngresses)) {
    VoidOfCourse v;
    v.begins = PlannerTimeOf(clock, span.begins, &v.beginsOffset);
    v.ends = PlannerTimeOf(clock, span.ends, &v.endsOffset);
    ShareIngressTime(days, v.ends, v.endsOffset);
    if (days.Touches(MinuteCount(v.begins), MinuteCount(v.ends))) positions.voids.push_back(v);
  }

  for (const OrbPassage& p : found.passages) {
    TransitPassage passage;
    passage.body = p.body;
    passage.aspect = p.kind;
    passage.point = p.point;
    passage.fromKnown = p.fromKnown;
    passage.untilKnown = p.untilKnown;
    if (p.fromKnown) passage.from = PlannerTimeOf(clock, p.from).date;
    if (p.untilKnown) passage.until = PlannerTimeOf(clock, p.until).date;
    for (double t : p.exact) passage.exact.push_back(PlannerTimeOf(clock, t));
    const std::int64_t from =
        p.fromKnown ? MinuteCount({passage.from, 0}) : std::numeric_limits<std::int64_t>::min();
    const std::int64_t until = p.untilKnown ? MinuteCount({passage.until, 1439})
                                            : std::numeric_limits<std::int64_t>::max();
    if (days.Touches(from, until)) positions.passages.push_back(std::move(passage));
  }
  std::stable_sort(positions.passages.begin(), positions.passages.end(),
                   [](const TransitPassage& a, const TransitPassage& b) {
                     return MinuteCount(a.exact.front()) < MinuteCount(b.exact.front());
                   });
}

}  // namespace

SearchSpan SearchSpanOf(const CivilDate& first, const CivilDate& last) {
  const CivilDate after = AddDays(last, 1);
  return {JulianDayUt({first.year, first.month, first.day, 0, 0, 0}, 0) - kLocalDayReach,
          JulianDayUt({after.year, after.month, after.day, 0, 0, 0}, 0) + kLocalDayReach};
}

bool AddPersonalEvents(const NatalChart& chart, const LocalClock& clock,
                       PlannerPositions& positions, std::string& error) {
  NatalChart withNode = chart;
  if (!AddNatalNode(withNode, error)) return false;
  if (!ClearPersonalEvents(withNode, positions)) return true;
  const SearchSpan span = SearchSpanOf(positions.days.front().date, positions.days.back().date);
  TransitSearch found;
  if (!SearchTransits(positions.natalPoints, span.start, span.end, found, error)) return false;
  AddFoundEvents(found, clock, positions);
  return true;
}

bool AddPersonalEvents(PeriodTransits& period, const NatalChart& chart, const LocalClock& clock,
                       PlannerPositions& positions, std::string& error) {
  NatalChart withNode = chart;
  if (!AddNatalNode(withNode, error)) return false;
  if (!ClearPersonalEvents(withNode, positions)) return true;
  TransitSearch found;
  if (!SearchTransits(period, positions.natalPoints, clock, found, error)) return false;
  AddFoundEvents(found, clock, positions);
  return true;
}

}  // namespace orbidex::astro
