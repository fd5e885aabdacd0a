// Seconds to render the sample planner's whole print job (the softfont, 40
// sides) to a PDF; the goal is under a second on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "render/render_stream.h"
#include "render/streams/print_job_streams.h"
#include "support/files.h"

namespace {

void BM_SamplePlannerToPdf(benchmark::State& state) {
  std::string stream, error;
  if (!orbidex::render::PlannerJobStream('B', orbidex::test::PackageFile("SAMPLE.B07"),
                                         orbidex::test::PackageFile("ZODIAC.07L"), stream, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::FILE* sink = std::fopen("/dev/null", "wb");
    orbidex::render::RenderOutcome outcome;
    benchmark::DoNotOptimize(orbidex::render::RenderStream(stream, {}, sink, outcome));
    std::fclose(sink);
    state.counters["pages"] = outcome.pages;
  }
}
BENCHMARK(BM_SamplePlannerToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
