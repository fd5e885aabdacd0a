// Our own archive writers against the host's zip and gzip, on the planners
// of twenty persons:
//   - the bytes of the twenty as LZH and as ZOO against `zip -9` of the same
//     files (goal: within 1.05 times);
//   - the time to add one planner to an archive of 500, a new member and one
//     replacing a member of its name (goal: under 50 ms);
//   - the -lh5- compressor's throughput against `gzip -6` of the same
//     planners, medians of alternating runs (goal: at least half of gzip's).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archives/lzh_coder.h"
#include "archives/lzh_writer.h"
#include "archives/zoo_archive.h"
#include "astro/natal_chart.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "siblings/zereruze/planner_pages.h"
#include "support/files.h"
#include "support/headless.h"

extern char** environ;

namespace {

namespace astro = orbidex::astro;
namespace zereruze = orbidex::zereruze;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kPlanners = 20;
constexpr std::size_t kArchiveMembers = 500;
constexpr int kRounds = 7;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Twenty persons born across the century, their planners of every size for
// the year 2027, as zereruze writes them.
std::vector<std::string> Planners() {
  std::vector<std::string> planners;
  for (int k = 0; planners.size() < kPlanners && k < 60; ++k) {
    zereruze::PlannerInputs in;
    astro::NatalDetails& d = in.details;
    d.name = "Person " + std::to_string(k + 1);
    d.baseName = "P" + std::to_string(k + 1);
    d.birthYear = 1931 + 3 * k, d.birthMonth = 1 + k % 12, d.birthDay = 1 + (k * 11) % 28;
    d.birthHour = (k * 7) % 24, d.birthMinute = (k * 17) % 60;
    d.birthUtcOffset = (k % 25) - 12;
    d.birthLatitude = -50 + (k * 37) % 110, d.birthLongitude = -170 + (k * 53) % 340;
    d.useLatitude = d.birthLatitude, d.useLongitude = d.birthLongitude;
    d.useUtcOffset = d.birthUtcOffset;
    d.plannerSize = "BPW"[k % 3], d.plannerMonth = 0, d.plannerYear = 2027;
    std::string error;
    const auto clock = astro::LocalClock::Fixed(d.useUtcOffset);
    if (!astro::ComputeNatalChart(d, in.chart, error) ||
        !astro::ComputePlannerPositions(d, clock, in.positions, error) ||
        !astro::AddPersonalEvents(in.chart, clock, in.positions, error))
      continue;
    planners.push_back(zereruze::PlannerFileBytes(zereruze::BuildPlannerPages(in)));
  }
  return planners;
}

// Runs the program found on PATH in cwd with its output to outFile; the
// seconds taken, or a negative number when it cannot run or fails.
double Run(std::vector<std::string> args, const std::string& outFile, const std::string& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double took = Seconds(Clock::now() - start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double SizeOf(const std::filesystem::path& p) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  return ec ? 0 : static_cast<double>(size);
}

}  // namespace

int main() {
  orbidex::test::TempDir dir;
  const std::filesystem::path top = dir.path();
  const std::vector<std::string> planners = Planners();
  if (planners.size() < kPlanners) {
    std::printf("only %zu planners could be computed\n", planners.size());
    return 1;
  }
  std::vector<orbidex::ArchiveInput> inputs;
  std::vector<std::string> zipArgs = {"zip", "-9", "-q", "-X", "TWENTY.ZIP"};
  std::string all;
  for (std::size_t i = 0; i < kPlanners; ++i) {
    const std::string name = "P" + std::to_string(i + 1) + ".B00";
    dir.Write(name, planners[i]);
    inputs.push_back({name, (top / name).string()});
    zipArgs.push_back(name);
    all += planners[i];
  }
  dir.Write("ALL.TXT", all);

  if (orbidex::AddToLzhArchive((top / "TWENTY.LZH").string(), inputs) != 0 ||
      orbidex::AddToZooArchive((top / "TWENTY.ZOO").string(), inputs) != 0) {
    std::printf("our archive writers failed\n");
    return 1;
  }
  const double zipped = Run(zipArgs, "/dev/null", dir.str()) >= 0 ? SizeOf(top / "TWENTY.ZIP") : 0;
  std::printf("%zu planners, %zu bytes\n", kPlanners, all.size());
  for (const char* name : {"TWENTY.LZH", "TWENTY.ZOO"}) {
    const double size = SizeOf(top / name);
    if (zipped > 0)
      std::printf("  %s: %.0f bytes, %.3f x zip -9 (%.0f bytes; goal at most 1.05)\n", name, size,
                  size / zipped, zipped);
    else
      std::printf("  %s: %.0f bytes (zip is not installed)\n", name, size);
  }

  // Throughput, our compressor and gzip taking turns.
  std::vector<double> ours, gzips;
  std::size_t packed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    packed = 0;
    for (const auto& p : planners) packed += orbidex::LzhCompress(p, orbidex::kLh5).size();
    ours.push_back(Seconds(Clock::now() - start));
    const double g = Run({"gzip", "-6", "-c", "ALL.TXT"}, (top / "ALL.GZ").string(), dir.str());
    if (g > 0) gzips.push_back(g);
  }
  const double mb = static_cast<double>(all.size()) / 1e6;
  std::printf("-lh5- compression: %.1f MB/s (%zu bytes)", mb / Median(ours), packed);
  if (!gzips.empty())
    std::printf(", gzip -6 %.1f MB/s (%.0f bytes): %.2f of gzip's throughput (goal at least 0.5)",
                mb / Median(gzips), SizeOf(top / "ALL.GZ"), Median(gzips) / Median(ours));
  std::printf("\n");

  // One planner more into an archive of 500: the twenty under other names.
  for (const std::string method : {"LZH", "ZOO"}) {
    const std::string archive = (top / ("FIVEHUN." + method)).string();
    const auto add = [&](const std::vector<orbidex::ArchiveInput>& in) {
      return method == "LZH" ? orbidex::AddToLzhArchive(archive, in)
                             : orbidex::AddToZooArchive(archive, in);
    };
    std::vector<orbidex::ArchiveInput> five;
    for (std::size_t i = 0; i < kArchiveMembers; ++i)
      five.push_back({"M" + std::to_string(i) + ".B00", inputs[i % kPlanners].hostPath});
    if (add(five) != 0) {
      std::printf("the %s archive of %zu could not be written\n", method.c_str(), kArchiveMembers);
      return 1;
    }
    std::vector<double> fresh, replacing;
    for (int round = 0; round < kRounds; ++round) {
      const std::string& one = inputs[static_cast<std::size_t>(round) % kPlanners].hostPath;
      auto start = Clock::now();
      if (add({{"NEW" + std::to_string(round) + ".B00", one}}) != 0) return 1;
      fresh.push_back(Seconds(Clock::now() - start));
      start = Clock::now();
      if (add({{"M" + std::to_string(round * 61) + ".B00", one}}) != 0) return 1;
      replacing.push_back(Seconds(Clock::now() - start));
    }
    std::printf("%s of %zu planners (%.0f bytes): one planner more %.1f ms, one replaced %.1f ms "
                "(goal under 50 ms)\n",
                method.c_str(), kArchiveMembers, SizeOf(archive), Median(fresh) * 1e3,
                Median(replacing) * 1e3);
  }
  return 0;
}
