// Copies a 256 MB file to the printer port with PrintFileRaw, the port being
// the file LPT1.PRN, and compares the throughput with `cat` copying the same
// file to a file. Goal: PrintFileRaw at least half as fast as cat.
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

#include "platform/linux/linux_printer_port.h"
#include "platform/platform.h"
#include "print/print_file_raw.h"
#include "core/shell.h"
#include "support/headless.h"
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

void WriteData(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk(1 << 20, '\0');
  std::uint32_t seed = 2026;
  for (std::int64_t written = 0; written < kFileBytes; written += static_cast<std::int64_t>(chunk.size())) {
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
  std::printf("PrintFileRaw: %.1f ms (%.0f MB/s)   cat: %.1f ms (%.0f MB/s)   ratio %.2f (goal >= 0.5)\n",
              raw * 1e3, mb / raw, cat * 1e3, mb / cat, cat / raw);
  return same ? 0 : 1;
}
