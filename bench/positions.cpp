// How long a yearly planner's positions take; the goal is well under a second.
#include <benchmark/benchmark.h>

#include "astro/planner_positions.h"
#include "astro/positions_file.h"

namespace {

void BM_YearOfPositions(benchmark::State& state) {
  orbidex::astro::NatalDetails d;
  d.name = "Bench";
  d.baseName = "BENCH";
  d.useUtcOffset = -5;
  d.plannerMonth = 0;
  d.plannerYear = 2026;
  for (auto _ : state) {
    orbidex::astro::PlannerPositions p;
    std::string error;
    benchmark::DoNotOptimize(orbidex::astro::ComputePlannerPositions(
        d, orbidex::astro::LocalClock::Fixed(d.useUtcOffset), p, error));
    benchmark::DoNotOptimize(orbidex::astro::WritePositionsFile(p));
  }
}
BENCHMARK(BM_YearOfPositions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
