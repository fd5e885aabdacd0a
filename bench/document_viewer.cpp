// Opens a 100 MB document in the viewer, presses END then ESC, and compares
// the time with `wc -l` on the same file. Goals: the viewer within 2 x wc -l,
// its line index within 1.2 x.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "menu/document_viewer.h"
#include "platform/keys.h"
#include "support/headless.h"

// Generates the document in the headless shell's temporary directory, then times the viewer and wc
// on it in alternating rounds, and after that the line index and two plain reading passes. An
// untimed wc and a first view come before the rounds, the one to warm the page cache, the other to
// measure memory growth. Each timing printed is the smallest of its samples, so a run disturbed by
// other load does not count. The index left by the last round also supplies the line count and the
// memory figures.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// A lower bound: WriteDocument writes whole chunks of at least 1 MiB until it is reached, so the
// file ends a little larger, with about 1.3 million lines.
constexpr std::int64_t kDocumentBytes = 100LL * 1024 * 1024;
constexpr int kRounds = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CR LF lines of 0 to 159 characters, the same every run.
void WriteDocument(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk;
  std::uint32_t seed = 12345;
  std::int64_t written = 0;
  out << "A document of varying line lengths\r\n";
  while (written < kDocumentBytes) {
    chunk.clear();
    while (chunk.size() < (1 << 20)) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of a generator modulo a power of two repeat after short periods, so the
      // length comes from the high half. A seed whose high half is 1000 gives 1000 % 160 = 40
      // characters.
      const std::size_t length = (seed >> 16) % 160;
      for (std::size_t i = 0; i < length; ++i) chunk += static_cast<char>('a' + (i + seed) % 26);
      chunk += "\r\n";
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The title line is not counted here. The stream closes on return, so the readers that follow
    // see the whole file.
    written += static_cast<std::int64_t>(chunk.size());
  }
}

// Runs /usr/bin/wc -l on the file (no shell) and returns its output.
std::string WordCountLines(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe first; only then can both original descriptors be
  // closed in it.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string program = "/usr/bin/wc";
  std::string option = "-l";
  std::string file = path;
  char* argv[] = {program.data(), option.data(), file.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end before reading, or read() would never report end of
  // file. If the spawn failed, this was the last writer and the loop below ends at once with an
  // empty output.
  close(fds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  // Waiting comes after the pipe is drained, so a child with much output cannot block on a full
  // pipe. The pid means something only when the spawn succeeded.
  if (rc == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return output;
}

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so a difference of two
// readings shows only growth beyond the earlier peak; child processes such as wc are not in it.
long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The keys are queued before the clock starts, so the time covers only ViewDocument, from opening
// to the return after ESC.
double ViewOnce(orbidex::test::HeadlessShell& hs) {
  orbidex::test::ScriptedKeys& script = hs.script();
  script.Type(orbidex::KeyEnd);
  // The count is compared with its value at queuing time, not with zero, because the same script
  // serves every view and its count carries over.
  script.When([&script, base = script.Discards()](const orbidex::Console&) {
    return script.Discards() > base;
  });
  script.Type(orbidex::KeyEsc);
  const auto start = Clock::now();
  orbidex::ViewDocument(*hs.shell, "BIG.DOC");
  return Seconds(Clock::now() - start);
}

// One pass over the file in 8192-byte blocks: through the file layer, and
// with plain pread(), to show what the reading alone costs.
double ReadPass(const orbidex::RawFile& file, std::int64_t length) {
  std::string block;
  const auto start = Clock::now();
  // About 12,800 reads for this document, all into the same string.
  for (std::int64_t offset = 0; offset < length; offset += 8192) file.ReadAt(offset, 8192, block);
  return Seconds(Clock::now() - start);
}

double PreadPass(const std::string& path, std::int64_t length) {
  // Opening and closing stay outside the timed part, as they do for ReadPass, which is handed an
  // open file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char block[8192];
  const auto start = Clock::now();
  for (std::int64_t offset = 0; offset < length; offset += 8192)
    if (pread(fd, block, sizeof block, static_cast<off_t>(offset)) < 0) break;
  const double seconds = Seconds(Clock::now() - start);
  close(fd);
  return seconds;
}

}  // namespace

int main() {
  orbidex::test::HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.shell->state.SoundOn = false;
  const std::string path = hs.dir.str() + "/BIG.DOC";
  WriteDocument(path);

  const std::string counted = WordCountLines(path);  // warms the page cache too
  std::printf("wc -l says: %s", counted.c_str());

  // The first view in a fresh process: how much the resident set grows.
  const long peakBefore = PeakRssKiB();
  double viewer = ViewOnce(hs);
  const long peakGrowth = PeakRssKiB() - peakBefore;
  std::printf("last page, row 23: %s\n", hs.screen().Text(23, 2, 40).c_str());

  double wc = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    // The first view counts as a sample too, so the viewer's minimum is over six runs and that of
    // wc over five. Taking turns lets a slow spell of the machine fall on both.
    viewer = std::min(viewer, ViewOnce(hs));
    const auto start = Clock::now();
    WordCountLines(path);
    wc = std::min(wc, Seconds(Clock::now() - start));
  }

  orbidex::RawFile file;
  file.Open(hs.platform->files, "BIG.DOC");
  std::int64_t length = 0;
  file.Length(length);
  double readPass = 1e9;
  double preadPass = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    readPass = std::min(readPass, ReadPass(file, length));
    preadPass = std::min(preadPass, PreadPass(path, length));
  }
  std::vector<std::int64_t> starts;
  double index = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    orbidex::BuildLineIndex(file, length, starts);
    index = std::min(index, Seconds(Clock::now() - start));
  }

  std::printf("document: %lld bytes, %zu text lines\n", static_cast<long long>(length),
              starts.size() - 1);
  std::printf("viewer (END, ESC): %.1f ms   wc -l: %.1f ms   ratio %.2f (goal <= 2)\n",
              viewer * 1e3, wc * 1e3, viewer / wc);
  std::printf("the line index alone: %.1f ms, ratio to wc -l %.2f (goal <= 1.2)\n", index * 1e3,
              index / wc);
  std::printf("reading alone, 8192-byte blocks: RawFile::ReadAt %.1f ms, plain pread %.1f ms\n",
              readPass * 1e3, preadPass * 1e3);
  // Memory is figured from the capacity, which a growing vector may hold well above its size. At 8
  // bytes an entry, a capacity 1.5 times the size prints as 12.00 bytes per line.
  std::printf(
      "index: %zu entries, capacity %zu bytes (%.2f bytes per line); "
      "peak resident growth of the first view: %ld KiB\n",
      starts.size(), starts.capacity() * sizeof(std::int64_t),
      static_cast<double>(starts.capacity() * sizeof(std::int64_t)) /
          static_cast<double>(starts.size()),
      peakGrowth);
  return 0;
}
