/*
 * Keeps three maps of results and fills an entry when it is first asked for: days by period and
 * clock, transit searches and sky samples by period alone. Compute checks the details, gathers the
 * shared parts and builds one person's positions from them, handing these over only on success.
 * Prepare leaves the days out, as they need a clock. Entries are not erased, and std::map keeps
 * their addresses steady, so returned pointers stay good as more are added.
 */
#include "astro/period_cache.h"

#include "astro/personal_events.h"
#include "astro/planner_positions.h"

namespace orbidex::astro {

const std::vector<DayPositions>* PeriodCache::DaysOf(int month, int year, const LocalClock& clock,
                                                     std::string& error) {
  const ClockKey key{month, year, clock.zoneName(), clock.fixedOffset()};
  const auto known = days_.find(key);
  if (known != days_.end()) return &known->second;
  std::vector<DayPositions> days;
  // A failed computation is not stored, so a later request tries again.
  if (!ComputePeriodDays(month, year, clock, days, error)) return nullptr;
  return &days_.emplace(key, std::move(days)).first->second;
}

PeriodTransits* PeriodCache::TransitsOf(int month, int year, std::string& error) {
  const std::pair<int, int> key{month, year};
  auto known = transits_.find(key);
  if (known == transits_.end()) {
    // A month of 0 starts the span on 1 January.
    const CivilDate first{year, month == 0 ? 1 : month, 1};
    const SearchSpan span = SearchSpanOf(first, AddDays(first, PeriodDayCount(month, year) - 1));
    known = transits_.emplace(key, PeriodTransits(span.start, span.end)).first;
  }
  // Runs for a found entry as well as a new one, so one that failed earlier gets another attempt.
  if (!known->second.Prepare(error)) return nullptr;
  return &known->second;
}

const PeriodSky& PeriodCache::SkyOf(int month, int year) {
  const std::pair<int, int> key{month, year};
  auto known = skies_.find(key);
  if (known == skies_.end()) known = skies_.emplace(key, SamplePeriodSky(month, year)).first;
  return known->second;
}

bool PeriodCache::Prepare(const NatalDetails& details, std::string& error) {
  error = ValidateNatalDetails(details);
  if (!error.empty() || !TransitsOf(details.plannerMonth, details.plannerYear, error)) return false;
  SkyOf(details.plannerMonth, details.plannerYear);
  return true;
}

bool PeriodCache::Compute(const NatalDetails& details, const NatalChart& chart,
                          const LocalClock& clock, PlannerPositions& positions,
                          std::string& error) {
  error = ValidateNatalDetails(details);
  if (!error.empty()) return false;
  const std::vector<DayPositions>* days =
      DaysOf(details.plannerMonth, details.plannerYear, clock, error);
  if (!days) return false;
  PeriodTransits* transits = TransitsOf(details.plannerMonth, details.plannerYear, error);
  if (!transits) return false;
  const PeriodSky& sky = SkyOf(details.plannerMonth, details.plannerYear);
  PlannerPositions result = PositionsHeading(details, clock);
  // Copied, because the person's events are added to these days and the cached ones must stay
  // without them for the next person.
  result.days = *days;
  if (!AddPlaceOfUse(clock, result, error, &sky)) return false;
  if (!AddPersonalEvents(*transits, chart, clock, result, error)) return false;
  positions = std::move(result);
  return true;
}

}  // namespace orbidex::astro
