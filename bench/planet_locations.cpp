// Ten persons' whole-year positions files as the planet-locations program
// computes them (the period's work shared, one processor), against the
// ephemeris calls they make replayed in a plain loop of the library, and
// against the floor: the ten bodies at noon of every day, nothing searched.
// Counters: ephemeris_share is the loop's time over the program's, x_floor
// the program's over the floor's, calls the library calls made; x_alone the
// program's time over that of each person computed alone, as the first
// benchmark does.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>
#include <string>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/period_cache.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"

// The build links this program with --wrap=swe_calc_ut, so that every call
// the computation makes passes here and can be recorded.
extern "C" int32 __real_swe_calc_ut(double tjd_ut, int32 ipl, int32 iflag, double* xx, char* serr);

namespace {

// The arguments of one swe_calc_ut call, enough for Replay to make it again; the result is not
// kept.
struct Call {
  double jd;
  int32 body;
  int32 flags;
};
// Where the wrapper notes its calls, or null for no recording. It points to a local vector of the
// running benchmark, so it must be null again before that vector goes away, and before the timed
// loop, which would otherwise pay for the recording and lengthen the list.
std::vector<Call>* recording = nullptr;

}  // namespace

// Passes arguments and result through unchanged. It stands outside the unnamed namespace because
// internal linkage would hide the symbol from the linker.
extern "C" int32 __wrap_swe_calc_ut(double tjd_ut, int32 ipl, int32 iflag, double* xx, char* serr) {
  if (recording) recording->push_back({tjd_ut, ipl, iflag});
  return __real_swe_calc_ut(tjd_ut, ipl, iflag, xx, serr);
}

namespace {

namespace astro = orbidex::astro;

constexpr int kPersons = 10;
// Floor has the start and the 365 days of this year written in as numbers, so the two must change
// together.
constexpr int kYear = 2027;

struct Person {
  astro::NatalDetails details;
  astro::NatalChart chart;
};

// Birth data follow from k alone and are the same every run: k = 3 gives 22 April 1951, 15:39,
// offset -9, latitude -49, longitude -11. Days stay within 1 to 28, valid in every month. A person
// whose chart fails is left out, which the persons counter shows.
std::vector<Person> Persons() {
  std::vector<Person> persons;
  for (int k = 0; k < kPersons; ++k) {
    Person p;
    astro::NatalDetails& d = p.details;
    d.name = "Person " + std::to_string(k + 1);
    d.baseName = "P" + std::to_string(k + 1);
    d.birthYear = 1930 + 7 * k, d.birthMonth = 1 + k % 12, d.birthDay = 1 + (k * 7) % 28;
    d.birthHour = (k * 5) % 24, d.birthMinute = (k * 13) % 60;
    d.birthUtcOffset = (k % 25) - 12;
    d.birthLatitude = -50 + (k * 37) % 110, d.birthLongitude = -170 + (k * 53) % 340;
    d.useLatitude = d.birthLatitude, d.useLongitude = d.birthLongitude;
    d.useUtcOffset = d.birthUtcOffset;
    d.plannerSize = 'P', d.plannerMonth = 0, d.plannerYear = kYear;
    std::string error;
    if (astro::ComputeNatalChart(d, p.chart, error)) persons.push_back(std::move(p));
  }
  return persons;
}

double Seconds(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

bool Program(const std::vector<Person>& persons) {
  // The cache lives for one run: the persons share it, but the next iteration starts empty. Kept
  // any longer, it would spare later iterations the work being measured.
  astro::PeriodCache cache;
  for (const Person& p : persons) {
    astro::PlannerPositions positions;
    std::string error;
    if (!cache.Compute(p.details, p.chart, astro::LocalClock::Fixed(p.details.useUtcOffset),
                       positions, error))
      return false;
    benchmark::DoNotOptimize(astro::WritePositionsFile(positions));
  }
  return true;
}

// Makes the same files as Program, but with the two separate computing calls and no PeriodCache
// between persons.
bool EachAlone(const std::vector<Person>& persons) {
  for (const Person& p : persons) {
    astro::PlannerPositions positions;
    std::string error;
    const astro::LocalClock clock = astro::LocalClock::Fixed(p.details.useUtcOffset);
    if (!astro::ComputePlannerPositions(p.details, clock, positions, error) ||
        !astro::AddPersonalEvents(p.chart, clock, positions, error))
      return false;
    benchmark::DoNotOptimize(astro::WritePositionsFile(positions));
  }
  return true;
}

// Mean seconds of one EachAlone run, left here by the first benchmark for the second. It stays 0
// when the first did not run.
double aloneSeconds = 0;

void BM_TenYearPlannersEachAlone(benchmark::State& state) {
  const std::vector<Person> persons = Persons();
  std::vector<Call> calls;
  // One untimed pass records the calls and shows that the computation succeeds before anything is
  // measured.
  recording = &calls;
  const bool ok = EachAlone(persons);
  recording = nullptr;
  if (!ok) {
    state.SkipWithError("the positions could not be computed");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    EachAlone(persons);
    const double seconds = Seconds(began);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  // Total over the fixed three iterations: 12 s in all gives 4 s.
  aloneSeconds = total / static_cast<double>(state.iterations());
  state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_TenYearPlannersEachAlone)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

// Goes straight to the library, past the wrapper, and keeps the recorded order, so the library
// sees the same sequence of requests as from the program.
void Replay(const std::vector<Call>& calls) {
  double xx[6];
  char serr[AS_MAXCH];
  for (const Call& c : calls) {
    __real_swe_calc_ut(c.jd, c.body, c.flags, xx, serr);
    benchmark::DoNotOptimize(xx);
  }
}

void Floor(const std::vector<Person>& persons) {
  double xx[6];
  char serr[AS_MAXCH];
  for (const Person& p : persons)
    for (int day = 0; day < 365; ++day) {
      // Noon by the person's own clock, turned into universal time. With offset -9 the first day
      // gives 2461406.5 + 0.5 + 0.375 = 2461407.375, which is 21:00 UT on 1 January.
      const double noon = 2461406.5 + day + 0.5 - p.details.useUtcOffset / 24.0;  // 1 Jan 2027
      // Sun to Pluto are ten consecutive numbers, so ten persons make 10 x 365 x 10 = 36,500
      // calls.
      for (int body = SE_SUN; body <= SE_PLUTO; ++body) {
        __real_swe_calc_ut(noon, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
        benchmark::DoNotOptimize(xx);
      }
    }
}

void BM_TenYearPlanners(benchmark::State& state) {
  const std::vector<Person> persons = Persons();
  std::vector<Call> calls;
  recording = &calls;
  const bool ok = Program(persons);  // also opens the ephemeris files
  recording = nullptr;
  if (!ok) {
    state.SkipWithError("the positions could not be computed");
    return;
  }
  // The three are timed one after another within an iteration, so each ratio compares runs made
  // close together.
  for (auto _ : state) {
    auto began = std::chrono::steady_clock::now();
    Program(persons);
    const double program = Seconds(began);
    began = std::chrono::steady_clock::now();
    Replay(calls);
    const double loop = Seconds(began);
    began = std::chrono::steady_clock::now();
    Floor(persons);
    const double floor = Seconds(began);
    // Only the program's time becomes the benchmark's time. The counters are overwritten each
    // round, so they show the last iteration, while the reported time is the mean. With program
    // 2.0 s, loop 1.5 s and floor 0.5 s, ephemeris_share is 0.75 and x_floor 4.
    state.SetIterationTime(program);
    state.counters["loop_s"] = loop;
    state.counters["floor_s"] = floor;
    state.counters["ephemeris_share"] = loop / program;
    state.counters["x_floor"] = program / floor;
    // Left out when the first benchmark was filtered away, as there is then nothing to divide by.
    if (aloneSeconds > 0) state.counters["x_alone"] = program / aloneSeconds;
  }
  state.counters["calls"] = static_cast<double>(calls.size());
  state.counters["persons"] = static_cast<double>(persons.size());
}
BENCHMARK(BM_TenYearPlanners)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

}  // namespace

// Benchmarks run in the order they are registered, which is why EachAlone's stands first in the
// source.
BENCHMARK_MAIN();
