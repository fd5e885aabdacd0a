/*
 * Turns the lines of PLANNERS into positions files. PlanetLocationsProgram loads all the persons
 * through LoadPerson and prepares the shared period cache before it sets up the worker processes.
 * ComputePositions then runs per job and its result travels back as bytes, through EncodeComputed
 * and DecodeComputed, while the parent process shows the progress and writes the files in the
 * list's order. ComputeAndWritePositions does the same computing and writing for a single person
 * in the calling process, with a cache of its own.
 */
#include "siblings/dovoziri/planet_locations.h"

#include <array>
#include <optional>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/natal_chart.h"
#include "astro/natal_file/coordinates.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "platform/errors.h"
#include "platform/host_tools/worker_processes.h"
#include "siblings/common/base_names.h"
#include "siblings/common/file_texts.h"
#include "siblings/common/progress_log.h"

namespace orbidex::dovoziri {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The last row's sentence when something could not be computed.
std::string SummarySentence(const RunSummary& summary) {
  if (summary.lines == 0) return "Nothing was computed.";
  // For 5 lines with 4 computed, 1 of them without its zone, the row reads "4 of 5 lines computed
  // (1 at a fixed offset), 1 could not be."
  std::string text = std::to_string(summary.computed) + " of " + std::to_string(summary.lines) +
                     (summary.lines == 1 ? " line" : " lines");
  // The row also has to hold "Press any key".
  if (summary.fixed > 0)
    text += " computed (" + std::to_string(summary.fixed) + " at a fixed offset)";
  else
    text += " of PLANNERS computed";
  return text + ", " + std::to_string(summary.failed) + " could not be.";
}

// A line of PLANNERS, read before any is computed.
struct Person {
  std::string base;  // empty: the line names nobody
  bool loaded = false;
  std::string reason;  // why not loaded
  astro::NatalDetails details;
  astro::NatalChart chart;
};

// A worker's result as bytes: a flag, then the three texts, each after its
// length.
std::string EncodeComputed(const ComputedPositions& computed) {
  // With no reason, no fallback and the file "abc" this gives "10:0:3:abc": the flag 1, two
  // lengths of zero, then length 3 and its text. Since the lengths say where a text ends, it may
  // hold any byte, a colon too.
  std::string bytes(1, computed.computed ? '1' : '0');
  for (const std::string* text : {&computed.reason, &computed.fallback, &computed.file})
    bytes += std::to_string(text->size()) + ":" + *text;
  return bytes;
}

// The order of the three texts must match EncodeComputed. On false, computed may already be partly
// filled, flag included, so the caller has to reset it.
bool DecodeComputed(std::string_view bytes, ComputedPositions& computed) {
  if (bytes.empty()) return false;
  computed.computed = bytes[0] == '1';
  bytes.remove_prefix(1);
  for (std::string* text : {&computed.reason, &computed.fallback, &computed.file}) {
    const std::size_t colon = bytes.find(':');
    // The colon's position is the number of digits before it. Twelve at most keep the length far
    // below the limit of a 64-bit size.
    if (colon == std::string_view::npos || colon == 0 || colon > 12) return false;
    std::size_t length = 0;
    for (char c : bytes.substr(0, colon)) {
      if (c < '0' || c > '9') return false;
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    bytes.remove_prefix(colon + 1);
    // Checked before the copy: substr would quietly shorten the text, and remove_prefix past the
    // end is undefined.
    if (length > bytes.size()) return false;
    text->assign(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  // Bytes left over mean that this was not one whole result, so it is refused as well.
  return bytes.empty();
}

}  // namespace

std::string PeriodText(int plannerMonth, int plannerYear) {
  // Any month outside 1 to 12 reads as the whole year, not just 0, which also keeps the index into
  // the names within the array.
  if (plannerMonth < 1 || plannerMonth > 12) return "the whole year " + std::to_string(plannerYear);
  return std::string(kMonthNames[static_cast<std::size_t>(plannerMonth - 1)]) + " " +
         std::to_string(plannerYear);
}

// details and chart are set at the very end, so a false return leaves the caller's values as they
// were.
bool LoadPerson(const DosFiles& files, std::string_view baseName, astro::NatalDetails& details,
                astro::NatalChart& chart, std::string& reason) {
  const std::string base = siblings::CanonicalBaseName(baseName);
  const std::string problem = siblings::BaseNameProblem(base);
  if (!problem.empty()) {
    reason = "not a base name (" + problem + ")";
    return false;
  }
  const std::string fileName = astro::NatalFileName(base);
  // A directory of that name is reported like a missing file, before any attempt to read it.
  if (!files.Exists(fileName) || files.IsDirectory(fileName)) {
    reason = "no natal file " + fileName + ": enter the person's details first";
    return false;
  }
  std::string bytes;
  const int error = siblings::ReadWholeFile(files, fileName, bytes, siblings::kNatalFileLimit);
  if (error != 0) {
    reason = fileName + " cannot be read: " + siblings::ErrorText(error);
    return false;
  }
  astro::NatalFileContents contents = astro::ReadNatalFile(bytes);
  if (!contents.ok()) {
    reason = fileName + " cannot be used: " + siblings::LowerFirst(contents.error) +
             " Enter the person's details again.";
    return false;
  }
  // Files of before the node was kept: the node of the birth instant.
  if (std::string failure; !astro::AddNatalNode(contents.chart, failure)) {
    reason = fileName + " cannot be used: " + siblings::LowerFirst(failure);
    return false;
  }
  details = contents.details;
  chart = contents.chart;
  // The file's own name counts: a copied natal file makes its own planner.
  details.baseName = base;
  return true;
}

// A zone that cannot be had is no failure here: fallback is filled and the computation goes on
// with the clock that came back. Only a failed Compute leaves computed false, and then file stays
// empty.
ComputedPositions ComputePositions(astro::PeriodCache& cache, const astro::ZoneDatabase& zones,
                                   const astro::NatalDetails& details,
                                   const astro::NatalChart& chart) {
  ComputedPositions out;
  std::string problem;
  const astro::LocalClock clock =
      astro::ClockOfPlace(details.useZone, details.useUtcOffset, zones, problem);
  if (!problem.empty())
    out.fallback = problem + " The times are at the fixed offset " +
                   astro::FormatUtcOffset(details.useUtcOffset) + " all through the period.";
  astro::PlannerPositions positions;
  std::string error;
  if (!cache.Compute(details, chart, clock, positions, error)) {
    out.reason = "the positions cannot be computed: " + siblings::LowerFirst(error);
    return out;
  }
  out.computed = true;
  out.file = astro::WritePositionsFile(positions);
  return out;
}

// A failed computation returns before ReplaceFile, so a positions file from an earlier run is left
// as it is.
bool WritePositions(const DosFiles& files, const std::string& baseName,
                    const ComputedPositions& computed, std::string& reason) {
  if (!computed.computed) {
    reason = computed.reason;
    return false;
  }
  const std::string fileName = astro::PositionsFileName(baseName);
  const int result = files.ReplaceFile(fileName, computed.file);
  if (result != 0) {
    reason = fileName + " cannot be written: " + siblings::ErrorText(result);
    return false;
  }
  return true;
}

bool ComputeAndWritePositions(const DosFiles& files, const astro::ZoneDatabase& zones,
                              const astro::NatalDetails& details, const astro::NatalChart& chart,
                              std::string& reason, std::string& fallback) {
  astro::PeriodCache cache;
  const ComputedPositions computed = ComputePositions(cache, zones, details, chart);
  // Handed over before the write, so the caller learns of the fixed offset even when the file
  // cannot be written.
  fallback = computed.fallback;
  return WritePositions(files, details.baseName, computed, reason);
}

RunSummary PlanetLocationsProgram(Shell& shell, const astro::ZoneDatabase& zones, int workers) {
  const DosFiles& files = shell.os.files;
  RunSummary summary;
  siblings::ProgressLog progress(shell);
  progress.Start(" Planet locations for the persons in PLANNERS:");

  std::vector<std::string> lines;
  TextReader reader;
  int error = reader.Open(files, kBatchListName, siblings::kBatchListLimit);
  if (error == 0) {
    std::string line;
    while ((error = reader.ReadLine(line)) == 0) lines.push_back(line);
    // The end of the file is the normal way out of the loop. After any other error the lines
    // already read stay in the list and are still worked on, with failed starting at 1.
    if (error == err::kInputPastEnd) error = 0;
  }
  reader.Close();
  if (error != 0) {
    progress.Begin(kBatchListName, "");
    progress.Problem("cannot be read: " + siblings::ErrorText(error) +
                     ". Choose the persons with \"Specify personal details\" or a batch list.");
    summary.failed = 1;
  } else if (lines.empty()) {
    progress.Begin(kBatchListName, "");
    progress.Problem("is empty: it names nobody to compute.");
    summary.failed = 1;
  }

  // Every person is read first, and the periods' shared work done, so that
  // the workers start with them.
  std::vector<Person> persons;
  persons.reserve(lines.size());
  std::vector<std::size_t> jobs;  // the persons to compute
  astro::PeriodCache cache;
  for (const std::string& line : lines) {
    Person& person = persons.emplace_back();
    // Blank and unloadable lines keep their place in persons too, so that the second loop can
    // report them where they stand in the list.
    person.base = siblings::CanonicalBaseName(line);
    if (person.base.empty()) continue;
    person.loaded = LoadPerson(files, person.base, person.details, person.chart, person.reason);
    if (!person.loaded) continue;
    // jobs leads from a job number to a place in persons: when the second of three lines is blank,
    // it holds 0 and 2.
    jobs.push_back(persons.size() - 1);
    std::string ignored;  // the person's own computation says it again
    cache.Prepare(person.details, ignored);
  }
  // A worker opens the ephemeris files for itself: the ones the fork shares
  // would be read at one offset by every process.
  WorkerProcesses batch(
      jobs.size(), workers > 0 ? workers : AvailableProcessors(),
      [&](std::size_t job) {
        // persons, jobs, cache and zones are held by reference. They must be complete before batch
        // is set up, must not change afterwards and must outlive it; the locals are declared ahead
        // of it for that.
        const Person& p = persons[jobs[job]];
        return EncodeComputed(ComputePositions(cache, zones, p.details, p.chart));
      },
      astro::CloseEphemeris);
  // Nor does this process go on reading the files it shares with them:
  // should it compute a person itself, it opens them afresh.
  if (batch.WorkerCount() > 0) astro::CloseEphemeris();

  // Counts loaded persons only. It stays in step with jobs because both branches for persons
  // without a job continue before Result is reached.
  std::size_t job = 0;
  for (const Person& person : persons) {
    ++summary.lines;
    shell.keys().Pump();  // F9 and F10 act between persons
    if (person.base.empty()) {
      progress.Begin("(blank)", "");
      progress.Problem("a line of PLANNERS that names nobody: nothing to compute");
      ++summary.failed;
      continue;
    }
    if (!person.loaded) {
      progress.Begin(person.base, "");
      progress.Problem(person.reason);
      ++summary.failed;
      continue;
    }
    progress.Begin(person.base,
                   "computing " +
                       PeriodText(person.details.plannerMonth, person.details.plannerYear) +
                       " ...");
    const std::optional<std::string> bytes = batch.Result(job++);
    ComputedPositions computed;
    if (!bytes || !DecodeComputed(*bytes, computed)) {
      // A decode that stopped halfway may have set the flag, and WritePositions would then write a
      // damaged file. The reset makes this one person fail, and the run goes on.
      computed = {};
      computed.reason = "the positions cannot be computed: the process computing them ended";
    }
    std::string reason;
    // The name is the canonical one LoadPerson put into details, not the one stored inside the
    // natal file.
    if (WritePositions(files, person.details.baseName, computed, reason)) {
      progress.Say(" done");
      ++summary.computed;
      // A person at the fixed offset counts as computed and as fixed, not as failed. Finish then
      // still waits for a key, though failed may be 0.
      if (!computed.fallback.empty()) {
        progress.Problem(computed.fallback);
        ++summary.fixed;
      }
    } else {
      progress.Problem(reason);
      ++summary.failed;
    }
  }
  progress.Finish(summary.failed == 0 && summary.fixed == 0, SummarySentence(summary));
  return summary;
}

}  // namespace orbidex::dovoziri
