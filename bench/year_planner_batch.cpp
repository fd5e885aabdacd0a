// How long a batch of 50 persons' whole-year planners takes from their
// natal charts: the planet-locations program's positions and transits,
// then the planner builder's 80 pages. The goal is well under a minute.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "siblings/zereruze/planner_pages.h"

namespace {

namespace astro = orbidex::astro;
namespace zereruze = orbidex::zereruze;

constexpr int kPersons = 50;

// Fifty persons born across the twentieth century, in different places,
// using their planners in as many time zones.
std::vector<zereruze::PlannerInputs> Batch() {
  std::vector<zereruze::PlannerInputs> batch;
  for (int k = 0; k < kPersons; ++k) {
    zereruze::PlannerInputs in;
    astro::NatalDetails& d = in.details;
    d.name = "Person " + std::to_string(k + 1);
    d.baseName = "P" + std::to_string(k + 1);
    d.birthYear = 1930 + k, d.birthMonth = 1 + k % 12, d.birthDay = 1 + (k * 7) % 28;
    d.birthHour = (k * 5) % 24, d.birthMinute = (k * 13) % 60;
    d.birthUtcOffset = (k % 25) - 12;
    d.birthLatitude = -50 + (k * 37) % 110, d.birthLongitude = -170 + (k * 53) % 340;
    d.useLatitude = d.birthLatitude, d.useLongitude = d.birthLongitude;
    d.useUtcOffset = d.birthUtcOffset;
    d.plannerSize = "BPW"[k % 3], d.plannerMonth = 0, d.plannerYear = 2027;
    std::string error;
    if (!astro::ComputeNatalChart(d, in.chart, error)) continue;
    batch.push_back(std::move(in));
  }
  return batch;
}

void BM_YearPlannersForFiftyPersons(benchmark::State& state) {
  const std::vector<zereruze::PlannerInputs> batch = Batch();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (zereruze::PlannerInputs in : batch) {
      std::string error;
      if (!astro::ComputePlannerPositions(
              in.details, astro::LocalClock::Fixed(in.details.useUtcOffset), in.positions, error) ||
          !astro::AddPersonalEvents(in.chart, astro::LocalClock::Fixed(in.positions.useUtcOffset),
                                    in.positions, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(astro::WritePositionsFile(in.positions));
      bytes += zereruze::PlannerFileBytes(zereruze::BuildPlannerPages(in)).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["persons"] = static_cast<double>(batch.size());
}
BENCHMARK(BM_YearPlannersForFiftyPersons)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
