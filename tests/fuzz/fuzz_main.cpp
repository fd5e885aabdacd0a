// orbidex_fuzz: feeds the package's file readers with mutations of their
// own files and keeps, as further starting points, every input whose
// outcome was not seen before. A fixed seed makes a run repeatable; a
// fault ends it with the input written to a file.
//
//   orbidex_fuzz [--target NAME] [--iterations N] [--seconds S] [--seed N]
//                [--outcomes] [--corpus-limit N] [--keep-in FOLDER]
//   orbidex_fuzz --target NAME --replay FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_targets.h"
#include "text_mutations.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace orbidex::fuzz {
namespace {

struct Options {
  std::string target;  // empty: all of them, one after the other
  long long iterations = 0;
  double seconds = 0;
  unsigned long long seed = 19870523;
  bool outcomes = false;
  std::size_t corpusLimit = 2000;
  std::string keepIn;  // a folder for the inputs kept, one file each
  std::string replay;  // a file to read once (a fault's input), no fuzzing
};

[[noreturn]] void Usage() {
  std::cerr << "usage: orbidex_fuzz [--target positions|natal|holidays|lzh|lzw] [--iterations N]\n"
               "                    [--seconds S] [--seed N] [--outcomes] [--corpus-limit N]\n"
               "                    [--keep-in FOLDER]\n"
               "       orbidex_fuzz --target NAME --replay FILE\n"
               "At least one of --iterations and --seconds; the run ends at the first.\n";
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    try {
      if (arg == "--target")
        o.target = value();
      else if (arg == "--iterations")
        o.iterations = std::stoll(value());
      else if (arg == "--seconds")
        o.seconds = std::stod(value());
      else if (arg == "--seed")
        o.seed = std::stoull(value());
      else if (arg == "--corpus-limit")
        o.corpusLimit = std::stoul(value());
      else if (arg == "--replay")
        o.replay = value();
      else if (arg == "--keep-in")
        o.keepIn = value();
      else if (arg == "--outcomes")
        o.outcomes = true;
      else
        Usage();
    } catch (const std::logic_error&) {
      Usage();
    }
  }
  if (o.iterations <= 0 && o.seconds <= 0 && (o.replay.empty() || o.target.empty())) Usage();
  return o;
}

// The input being read and where it goes when a sanitizer ends the run.
struct InputAtDeath {
  const std::string* input = nullptr;
  std::string file;
};
InputAtDeath atDeath;

#if defined(__SANITIZE_ADDRESS__)
void SaveInputAtDeath() {
  if (atDeath.input) std::ofstream(atDeath.file, std::ios::binary) << *atDeath.input;
}
#endif

std::string FaultFile(const Target& target) {
  return "orbidex-fuzz-" + std::string(target.name) + ".fault";
}

// Reads one file with the target, as a run that found a fault left it.
bool Replay(const Target& target, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cout << "cannot read " << file << "\n";
    return false;
  }
  const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Outcome outcome = target.run(input);
  std::cout << target.name << ": " << outcome.shape
            << (outcome.fault.empty() ? "" : "; fault: " + outcome.fault) << "\n";
  return outcome.fault.empty();
}

// Runs one target; false after a fault.
bool Fuzz(const Target& target, const Options& o) {
  std::mt19937_64 rng(o.seed);
  std::vector<std::string> corpus = target.seeds();
  std::map<std::string, long long> seen;  // outcome shape -> runs
  // The package's own files must be read whole, or the run tells nothing.
  for (const std::string& seed : corpus) {
    const Outcome outcome = target.run(seed);
    if (outcome.refused || !outcome.fault.empty()) {
      std::cout << target.name << ": a seed file is refused: " << outcome.shape << outcome.fault
                << "\n";
      return false;
    }
    ++seen[outcome.shape];
  }
  const std::size_t seedCount = corpus.size();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  long long runs = 0;
  for (; (o.iterations <= 0 || runs < o.iterations) && (o.seconds <= 0 || elapsed() < o.seconds);
       ++runs) {
    const std::string& parent = corpus[rng() % corpus.size()];
    const std::string input = Mutate(parent, corpus, target.telling, rng);
    atDeath = {&input, FaultFile(target)};
    const Outcome outcome = target.run(input);
    atDeath.input = nullptr;
    if (!outcome.fault.empty()) {
      const std::string file = FaultFile(target);
      std::ofstream(file, std::ios::binary) << input;
      std::cout << target.name << ": run " << runs + 1 << " (seed " << o.seed
                << "): " << outcome.fault << "; the input is in " << file << "\n";
      return false;
    }
    if (seen[outcome.shape]++ == 0 && corpus.size() < o.corpusLimit) {
      corpus.push_back(input);
      if (!o.keepIn.empty())
        std::ofstream(
            o.keepIn + "/" + std::string(target.name) + "-" + std::to_string(corpus.size()),
            std::ios::binary)
            << input;
    }
  }
  const double seconds = elapsed();
  std::printf("%s: %lld runs in %.1f s (%.0f a second), %zu seeds, %zu inputs kept, %zu outcomes\n",
              std::string(target.name).c_str(), runs, seconds,
              seconds > 0 ? static_cast<double>(runs) / seconds : 0.0, seedCount, corpus.size(),
              seen.size());
  if (o.outcomes)
    for (const auto& [shape, count] : seen) std::printf("  %10lld  %s\n", count, shape.c_str());
  return true;
}

}  // namespace
}  // namespace orbidex::fuzz

int main(int argc, char** argv) {
  using namespace orbidex::fuzz;
  const Options options = ParseOptions(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SaveInputAtDeath);
#endif
  bool clean = true;
  bool known = options.target.empty();
  for (const Target& target : Targets()) {
    if (!options.target.empty() && target.name != options.target) continue;
    known = true;
    clean =
        (options.replay.empty() ? Fuzz(target, options) : Replay(target, options.replay)) && clean;
  }
  if (!known) Usage();
  return clean ? 0 : 1;
}
