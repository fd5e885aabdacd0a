// The headless platform for unit tests: scripted keys that can wait for a
// condition, a display that only counts, a recording speaker, a fixed clock,
// scripted random numbers, a capturing printer and a real temporary
// directory.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capturing_printer.h"
#include "core/shell.h"
#include "files.h"
#include "platform/platform.h"
#include "recording_command_interpreter.h"
#include "recording_processes.h"

namespace orbidex::test {

// Thrown when the code under test asks for a key the script does not have,
// so a test that would wait forever fails instead.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script ran out") {}
};

class ScriptedKeys : public KeySource {
 public:
  // The console whose contents the conditions look at.
  void Watch(const Console& console) { console_ = &console; }

  // Keys are given as key texts (keys.h) or single characters.
  ScriptedKeys& Type(std::string_view key, bool shifted = false);
  ScriptedKeys& TypeText(std::string_view text);  // one key per character
  // The following keys are held back until the condition holds (tested each
  // time the program reads the keyboard).
  ScriptedKeys& When(std::function<bool(const Console&)> condition);
  ScriptedKeys& WhenRowShows(int row, const std::string& text);
  // After the script ends, answer non-blocking reads with "no key" this many
  // times before failing (lets polling loops run).
  ScriptedKeys& IdleReads(int count);

  std::optional<KeyEvent> NextKey(int timeoutMs) override;
  bool Finished() const { return steps_.empty(); }
  int Discards() const { return discards_; }
  void DiscardPending() override { ++discards_; }

 private:
  struct Step {
    std::optional<KeyEvent> key;
    std::function<bool(const Console&)> condition;
  };
  const Console* console_ = nullptr;
  std::deque<Step> steps_;
  int idleReads_ = 0;
  int emptyPolls_ = 0;
  static constexpr int kMaxEmptyPolls = 100000;
  int discards_ = 0;
};

class CountingDisplay : public Display {
 public:
  explicit CountingDisplay(bool colour = true) : colour_(colour) {}
  void Present(Console& console) override {
    ++presents;
    console.ClearDirty();
  }
  bool CanShowColour() const override { return colour_; }
  void Bell() override { ++bells; }
  void Suspend() override { ++suspends; }
  void Resume(Console& console) override {
    ++resumes;
    Display::Resume(console);
  }
  void SetColour(bool colour) { colour_ = colour; }
  int presents = 0;
  int bells = 0;
  int suspends = 0;
  int resumes = 0;

 private:
  bool colour_;
};

struct RecordedTone {
  int frequency;
  float ticks;
  bool operator==(const RecordedTone&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  void Tone(int frequencyHz, float ticks) override { tones.push_back({frequencyHz, ticks}); }
  std::vector<RecordedTone> tones;
};

// The tone sequences of the three sounds, for comparing recordings.
std::vector<RecordedTone> ClickTones();
std::vector<RecordedTone> AlarmTones();
std::vector<RecordedTone> AttentionTones();

class FixedClock : public Clock {
 public:
  double SecondsSinceMidnight() const override { return seconds; }
  CalendarDate Today() const override { return today; }
  std::int64_t MonotonicMs() const override { return monotonicMs += 17; }
  double seconds = 43200.0;
  CalendarDate today{2026, 12, 20};
  mutable std::int64_t monotonicMs = 0;
};

class ScriptedRandom : public Random {
 public:
  void Seed(double seed) override { seeds.push_back(seed); }
  double Next() override;
  std::vector<double> values{0.5};
  std::size_t next = 0;
  std::vector<double> seeds;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file (bytes as given) under the directory.
  void Write(const std::string& name, const std::string& bytes) const;
  // Writes bytes, then zero bytes up to size, as a hole that takes no room:
  // a huge file for the price of a small one.
  void WriteWithHole(const std::string& name, const std::string& bytes, std::int64_t size) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The most memory this process has used so far, for tests that a hostile
// file costs little of it.
long PeakMemoryKilobytes();

// A whole headless platform with a shell on it, over a temporary directory.
class HeadlessShell {
 public:
  explicit HeadlessShell(bool colourDisplay = true);
  TempDir dir;
  CountingDisplay display;
  RecordingSpeaker speaker;
  FixedClock clock;
  ScriptedRandom random;
  DosFiles files;
  RecordingProcesses processes;
  RecordingCommandInterpreter commands;
  CapturingPrinter printer;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<ScriptedKeys> keys;
  std::unique_ptr<Shell> shell;

  Console& screen() { return platform->console; }
  ScriptedKeys& script() { return *keys; }
  // A cell's colours as "fg/bg" (blink adds 16 to fg), for assertions.
  std::string ColoursAt(int row, int column) const;
  // Sets the shell up as start-up does (key texts, traps, options defaults).
  void StartLikeTheShell();
};

}  // namespace orbidex::test
