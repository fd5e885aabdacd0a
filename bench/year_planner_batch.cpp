// How long a batch of 50 persons' whole-year planners takes from their
// natal charts: the planet-locations program's positions and transits,
// then the planner builder's 80 pages. Three ways in one run: each person
// alone as one process computes them; the batch with the period's work
// shared, on one processor; and the same on eight worker processes. The
// counter x_alone is the batch's time over the first way's; the goals are at
// most 0.5 on one processor and 0.15 on eight.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/natal_chart.h"
#include "astro/period_cache.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "platform/host_tools/worker_processes.h"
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

const std::vector<zereruze::PlannerInputs>& TheBatch() {
  static const std::vector<zereruze::PlannerInputs> batch = Batch();
  return batch;
}

// The planner's size once its positions are in.
std::size_t PlannerBytes(zereruze::PlannerInputs& in) {
  benchmark::DoNotOptimize(astro::WritePositionsFile(in.positions));
  return zereruze::PlannerFileBytes(zereruze::BuildPlannerPages(in)).size();
}

double aloneSeconds = 0;

void BM_EachPersonAlone(benchmark::State& state) {
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (zereruze::PlannerInputs in : TheBatch()) {
      std::string error;
      const astro::LocalClock clock = astro::LocalClock::Fixed(in.details.useUtcOffset);
      if (!astro::ComputePlannerPositions(in.details, clock, in.positions, error) ||
          !astro::AddPersonalEvents(in.chart, clock, in.positions, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      bytes += PlannerBytes(in);
    }
    benchmark::DoNotOptimize(bytes);
    aloneSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["persons"] = static_cast<double>(TheBatch().size());
}

// The batch as the planet-locations program runs it: the period's work
// first, then the persons on the worker processes, results in order.
void BM_SharedBatch(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    const std::vector<zereruze::PlannerInputs>& batch = TheBatch();
    astro::PeriodCache cache;
    std::string error;
    if (!cache.Prepare(batch.front().details, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    orbidex::WorkerProcesses pool(
        batch.size(), workers,
        [&](std::size_t job) {
          zereruze::PlannerInputs in = batch[job];
          std::string problem;
          const astro::LocalClock clock = astro::LocalClock::Fixed(in.details.useUtcOffset);
          if (!cache.Compute(in.details, in.chart, clock, in.positions, problem))
            return std::string();
          return std::to_string(PlannerBytes(in));
        },
        astro::CloseEphemeris);
    std::size_t bytes = 0;
    for (std::size_t job = 0; job < batch.size(); ++job) {
      const std::optional<std::string> result = pool.Result(job);
      if (!result || result->empty()) {
        state.SkipWithError("a person could not be computed");
        return;
      }
      bytes += std::stoul(*result);
    }
    benchmark::DoNotOptimize(bytes);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (aloneSeconds > 0) state.counters["x_alone"] = seconds / aloneSeconds;
  }
  state.counters["workers"] = workers;
}

BENCHMARK(BM_EachPersonAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SharedBatch)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
