// Seconds to render the sample planner's whole print job (the softfont, 40
// sides) to a PDF (the goal is under a second on one core), and with every
// side also as a PNG picture: one bit a dot against the eight-bit grey
// pictures of before (goal: at most 0.35 x their time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "render/render_stream.h"
#include "render/streams/print_job_streams.h"
#include "support/files.h"

namespace {

// Times turning one print job, built in memory before the timed loop, into a PDF, alone or with a
// PNG for each side. Every pass sends the PDF to /dev/null, so no disk speed enters the PDF's
// share of the time. The first benchmark passes an empty request; the other two share
// RenderWithPictures and differ just in the PNG depth they hand it, so their times compare
// directly. A job that cannot be built marks the benchmark as skipped with the error text, and
// nothing is timed.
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


// On failure the state is already marked as skipped, so the caller has nothing to report and just
// returns before its loop.
bool SampleJob(benchmark::State& state, std::string& stream) {
  std::string error;
  if (orbidex::render::PlannerJobStream('B', orbidex::test::PackageFile("SAMPLE.B07"),
                                        orbidex::test::PackageFile("ZODIAC.07L"), stream, error))
    return true;
  state.SkipWithError(error.c_str());
  return false;
}

void RenderWithPictures(benchmark::State& state, orbidex::render::PngDepth depth) {
  std::string stream;
  if (!SampleJob(state, stream)) return;
  // The process id in the name keeps two runs at the same time from writing over and deleting each
  // other's pictures.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orbidex-bench-png-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  orbidex::render::RenderRequest request;
  request.pngPrefix = (dir / "SIDE").string();
  request.pngDepth = depth;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    std::FILE* sink = std::fopen("/dev/null", "wb");
    orbidex::render::RenderOutcome outcome;
    benchmark::DoNotOptimize(orbidex::render::RenderStream(stream, request, sink, outcome));
    std::fclose(sink);
    // Starts again on each pass, so the counter shows the size of one set of pictures and not the
    // sum over all passes.
    bytes = 0;
    for (const std::string& file : outcome.pngFiles) bytes += std::filesystem::file_size(file);
    state.counters["pages"] = outcome.pages;
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  std::filesystem::remove_all(dir);
}

void BM_SamplePlannerToPdfAndOneBitPng(benchmark::State& state) {
  RenderWithPictures(state, orbidex::render::PngDepth::kOneBit);
}
BENCHMARK(BM_SamplePlannerToPdfAndOneBitPng)->Unit(benchmark::kMillisecond);

void BM_SamplePlannerToPdfAndGreyPng(benchmark::State& state) {
  RenderWithPictures(state, orbidex::render::PngDepth::kGrey);
}
BENCHMARK(BM_SamplePlannerToPdfAndGreyPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
