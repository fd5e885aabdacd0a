// Copies a 256 MB file to the printer port with PrintFileRaw, the port being
// the file LPT1.PRN, and compares the throughput with `cat` copying the same
// file to a file. Goal: PrintFileRaw at least half as fast as cat.
// Then prints one copy of a full booklet planner with the planner job into
// LPT1.PRN and compares it with `cat` of a file of the same number of bytes:
// the job reads each line by its record number and sends it on its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/shell.h"
#include "platform/linux/linux_printer_port.h"
#include "platform/platform.h"
#include "print/planner_print_job.h"
#include "print/print_file_raw.h"
#include "support/headless.h"
#include "support/print_fixtures.h"
#include "support/recording_command_interpreter.h"
#include "support/recording_processes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kFileBytes = 256LL * 1024 * 1024;
constexpr int kRounds = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// No one at the keyboard: the pump between blocks finds nothing.
class NoKeys : public orbidex::KeySource {
 public:
  std::optional<orbidex::KeyEvent> NextKey(int) override { return std::nullopt; }
};

// Someone who presses ENTER whenever the program waits: every question of
// the planner job gets its default (one copy, side A then B, all sheets).
class EnterWhenAsked : public orbidex::KeySource {
 public:
  std::optional<orbidex::KeyEvent> NextKey(int timeoutMs) override {
    if (timeoutMs >= 0) return std::nullopt;
    return orbidex::KeyEvent{"\r", false};
  }
};

// A booklet planner: 80 pages of 74 records of 50 characters and CR LF.
std::string BookletPlanner() {
  std::string file;
  for (int page = 1; page <= 80; ++page)
    for (int line = 1; line <= 74; ++line) {
      std::string record = "page " + std::to_string(page) + " line " + std::to_string(line);
      record.resize(50, '.');
      file += record + "\r\n";
    }
  return file;
}

void WriteData(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk(1 << 20, '\0');
  std::uint32_t seed = 2026;
  for (std::int64_t written = 0; written < kFileBytes;
       written += static_cast<std::int64_t>(chunk.size())) {
    for (char& c : chunk) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
}

// /bin/cat source > target, no shell between.
double CatOnce(const std::string& source, const std::string& target) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = "/bin/cat";
  std::string file = source;
  char* argv[] = {program.data(), file.data(), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return Seconds(Clock::now() - start);
}

}  // namespace

int main() {
  orbidex::test::TempDir dir;
  const std::string data = dir.str() + "/BIG.BIN";
  const std::string printed = dir.str() + "/LPT1.PRN";
  const std::string copied = dir.str() + "/CAT.OUT";
  WriteData(data);

  orbidex::test::CountingDisplay display;
  NoKeys keys;
  orbidex::SilentSpeaker speaker;
  orbidex::test::FixedClock clock;
  orbidex::test::ScriptedRandom random;
  orbidex::DosFiles files(dir.str());
  orbidex::test::RecordingProcesses processes;
  orbidex::test::RecordingCommandInterpreter commands;
  orbidex::LinuxPrinterPort printer{files};
  orbidex::Platform platform(display, keys, speaker, clock, random, files, processes, commands,
                             printer);
  orbidex::Shell shell(platform);
  shell.state.SoundOn = false;

  double cat = 1e9;
  double raw = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    cat = std::min(cat, CatOnce(data, copied));
    // The port appends, as a printer stream does; each round starts empty.
    if (std::filesystem::exists(printed)) std::filesystem::resize_file(printed, 0);
    const auto start = Clock::now();
    orbidex::PrintFileRaw(shell, "BIG.BIN");
    raw = std::min(raw, Seconds(Clock::now() - start));
  }

  const bool same = std::filesystem::file_size(printed) == static_cast<std::uintmax_t>(kFileBytes);
  const double mb = static_cast<double>(kFileBytes) / (1024.0 * 1024.0);
  std::printf("file: %.0f MB; LPT1.PRN %s\n", mb, same ? "has every byte" : "IS INCOMPLETE");
  std::printf(
      "PrintFileRaw: %.1f ms (%.0f MB/s)   cat: %.1f ms (%.0f MB/s)   ratio %.2f (goal >= 0.5)\n",
      raw * 1e3, mb / raw, cat * 1e3, mb / cat, cat / raw);

  // One copy of a full booklet, softfont download and set-up included.
  const std::string planner = BookletPlanner();
  {
    std::ofstream(dir.str() + "/BENCH.B07", std::ios::binary) << planner;
    std::ofstream(dir.str() + "/ZODIAC.07L", std::ios::binary) << orbidex::test::FixtureSoftfont();
  }
  EnterWhenAsked answers;
  orbidex::Platform jobPlatform(display, answers, speaker, clock, random, files, processes,
                                commands, printer);
  orbidex::Shell jobShell(jobPlatform);
  jobShell.state.SoundOn = false;
  const std::string stream = dir.str() + "/STREAM.PRN";
  double job = 1e9;
  double jobCat = 1e9;
  std::uintmax_t jobBytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (std::filesystem::exists(printed)) std::filesystem::resize_file(printed, 0);
    jobShell.print.LoadedPlannerFont.clear();
    const auto start = Clock::now();
    orbidex::PlannerPrintJob(jobShell, "BENCH.B07");
    job = std::min(job, Seconds(Clock::now() - start));
    jobBytes = std::filesystem::file_size(printed);
    std::filesystem::copy_file(printed, stream, std::filesystem::copy_options::overwrite_existing);
    jobCat = std::min(jobCat, CatOnce(stream, copied));
  }
  // Both sides carry every page once; around them the download, the set-up,
  // two positions and a form feed a sheet side, and the fold line.
  const std::size_t expectedBytes =
      orbidex::test::ExpectedDownload(orbidex::test::FixtureSoftfont()).size() +
      std::string("\x1b&l1o6d1e5.01C\x1b(1X").size() + planner.size() +
      40 * std::string("\x1b&a0c0r5L\x1b&a0c0r77L\f").size() +
      std::string("\x1b*p1580x18Y\x1b*c1a2310b0P").size();
  const bool whole = jobBytes == expectedBytes;
  std::printf("planner job: one booklet copy, %.0f KB; LPT1.PRN %s\n",
              static_cast<double>(jobBytes) / 1024.0, whole ? "has every byte" : "IS INCOMPLETE");
  std::printf("PlannerPrintJob: %.1f ms   cat of as many bytes: %.1f ms   ratio %.2f\n", job * 1e3,
              jobCat * 1e3, jobCat / job);
  return same && whole ? 0 : 1;
}
