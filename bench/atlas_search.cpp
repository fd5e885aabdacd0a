// The natal form's atlas: the time from the key (F2 after a three-letter
// prefix) to the list of towns on the screen. Goal: under 50 ms.
//
// BM_AtlasKeyToList runs the form in the headless shell over the package's
// ATLAS.DAT: each round types the prefix, presses F2, and leaves the list and
// the form again; the first F2 of a form reads the atlas, so this is the
// time a person waits the first time. BM_AtlasSearch is the search alone on
// an atlas already read, for the prefixes people type.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "astro/zone_database.h"
#include "platform/keys.h"
#include "siblings/rezazeva/atlas.h"
#include "siblings/rezazeva/natal_form_screen.h"
#include "siblings/rezazeva/town_list.h"
#include "support/headless.h"

namespace {

namespace rz = orbidex::rezazeva;

std::string PackageAtlas() {
  return orbidex::test::ReadWholeHostFile(std::filesystem::path(ORBIDEX_PACKAGE_DIR) /
                                          std::string(rz::kAtlasFile));
}

void BM_AtlasKeyToList(benchmark::State& state) {
  orbidex::test::HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.dir.Write(std::string(rz::kAtlasFile), PackageAtlas());
  const orbidex::astro::ZoneDatabase zones;
  for (auto _ : state) {
    auto& keys = hs.script();
    // Four fields to the birth place, then the prefix and F2.
    for (const char* text : {"Ann Smith", "smith", "1990-07-15", "14:00"})
      keys.Type(orbidex::KeyCtrlEnd).TypeText(text).Type(orbidex::KeyEnter);
    keys.Type(orbidex::KeyCtrlEnd).TypeText("Lon").Type(orbidex::KeyF2);
    keys.WhenRowShows(rz::kTownListTop, "in the atlas for \"Lon\"");
    keys.Type(orbidex::KeyEsc).Type(orbidex::KeyEsc);
    benchmark::DoNotOptimize(rz::NatalDetailsForm(*hs.shell, " ", zones));
  }
}
BENCHMARK(BM_AtlasKeyToList)->Unit(benchmark::kMillisecond);

void BM_AtlasSearch(benchmark::State& state) {
  rz::Atlas atlas;
  std::string error;
  if (!rz::ReadAtlas(PackageAtlas(), atlas, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const char* prefixes[] = {"Lon", "San", "Mel", "New", "Par", "Ber", "Tok", "Mum"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rz::FindTowns(atlas, prefixes[i++ % 8], 200));
  }
}
BENCHMARK(BM_AtlasSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
