/*
 * Runs the shell without a terminal: a script supplies its keys, recording devices take its output
 * and a temporary directory holds its files. Keys and conditions wait in one queue, which NextKey
 * works through in order, testing conditions against the watched console. A read the script cannot
 * serve throws instead of waiting, apart from a limited number of timed reads. HeadlessShell
 * builds the parts and connects the keys to the console.
 */
#include "headless.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files.h"
#include "startup/start_up.h"

namespace orbidex::test {

ScriptedKeys& ScriptedKeys::Type(std::string_view key, bool shifted) {
  steps_.push_back({KeyEvent{std::string(key), shifted}, nullptr});
  return *this;
}

ScriptedKeys& ScriptedKeys::TypeText(std::string_view text) {
  for (char c : text) Type(std::string(1, c));
  return *this;
}

ScriptedKeys& ScriptedKeys::When(std::function<bool(const Console&)> condition) {
  steps_.push_back({std::nullopt, std::move(condition)});
  return *this;
}

ScriptedKeys& ScriptedKeys::WhenRowShows(int row, const std::string& text) {
  return When(
      [row, text](const Console& c) { return c.Text(row).find(text) != std::string::npos; });
}

ScriptedKeys& ScriptedKeys::IdleReads(int count) {
  idleReads_ = count;
  return *this;
}

// Conditions at the front are dropped as they come true, so several in a row must each have held
// before the next key goes out. With no console watched, none of them holds.
std::optional<KeyEvent> ScriptedKeys::NextKey(int timeoutMs) {
  while (!steps_.empty() && steps_.front().condition) {
    if (!console_ || !steps_.front().condition(*console_)) {
      // A condition not yet met: a non-blocking read finds nothing; a
      // blocking one can never be satisfied, since nothing else runs.
      if (timeoutMs == 0 || timeoutMs == 1) return std::nullopt;
      throw ScriptExhausted();
    }
    steps_.pop_front();
  }
  if (steps_.empty()) {
    // Idle reads are used up first, for timeouts of 0 or more. After them, reads of 0 or 1 ms get
    // 99,999 empty answers in all and the next one throws; a negative timeout throws at once.
    if (timeoutMs >= 0 && idleReads_ > 0) {
      --idleReads_;
      return std::nullopt;
    }
    if (timeoutMs >= 0 && timeoutMs <= 1) {
      // Non-blocking reads of polling loops: allow a bounded number.
      if (++emptyPolls_ < kMaxEmptyPolls) return std::nullopt;
    }
    throw ScriptExhausted();
  }
  KeyEvent event = *steps_.front().key;
  steps_.pop_front();
  return event;
}

std::vector<RecordedTone> ClickTones() { return {{9000, 0.3f}}; }

std::vector<RecordedTone> AlarmTones() {
  std::vector<RecordedTone> tones;
  for (int i = 0; i < 7; ++i) {
    tones.push_back({77, 0.3f});
    tones.push_back({0, 0.3f});
  }
  return tones;
}

std::vector<RecordedTone> AttentionTones() { return {{2000, 0.7f}, {0, 1.5f}, {1000, 0.3f}}; }

double ScriptedRandom::Next() {
  if (values.empty()) return 0.0;
  // The values repeat in a cycle: {0.1, 0.9} gives 0.1, 0.9, 0.1.
  const double v = values[next % values.size()];
  ++next;
  return v;
}

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "orbidex-test-XXXXXX").string();
  // mkdtemp replaces the six X's in the buffer itself, so path_ can only be set from it
  // afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Unreadable fixtures must not stop the clean-up.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void TempDir::WriteWithHole(const std::string& name, const std::string& bytes,
                            std::int64_t size) const {
  Write(name, bytes);
  // A size below the length of bytes would cut them off instead of adding a hole.
  if (truncate((path_ / name).c_str(), static_cast<off_t>(size)) != 0)
    throw std::runtime_error("cannot make " + name + " larger");
}

long PeakMemoryKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // This is a high-water mark that never falls, so the cost of one step shows only as a rise
  // between two readings.
  return usage.ru_maxrss;
}

std::string TempDir::Read(const std::string& name) const { return ReadWholeHostFile(path_ / name); }

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

HeadlessShell::HeadlessShell(bool colourDisplay) : display(colourDisplay), files(dir.str()) {
  // The order matters: Platform needs the keys, the keys then need the console inside Platform,
  // and the shell needs the finished platform. files can use dir above because dir is declared
  // before it.
  keys = std::make_unique<ScriptedKeys>();
  platform = std::make_unique<Platform>(display, *keys, speaker, clock, random, files, processes,
                                        commands, printer);
  keys->Watch(platform->console);
  shell = std::make_unique<Shell>(*platform);
}

std::string HeadlessShell::ColoursAt(int row, int column) const {
  const Cell& cell = platform->console.At(row, column);
  // Foreground 7 blinking on background 0 gives "23/0".
  return std::to_string(cell.fg + (cell.blink ? 16 : 0)) + "/" + std::to_string(cell.bg);
}

void HeadlessShell::StartLikeTheShell() { StartUp(*shell); }

}  // namespace orbidex::test
