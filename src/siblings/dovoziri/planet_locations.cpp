#include "siblings/dovoziri/planet_locations.h"

#include <array>
#include <vector>

#include "platform/errors.h"
#include "siblings/astro/personal_events.h"
#include "siblings/astro/positions_file.h"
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
  return std::to_string(summary.computed) + " of " + std::to_string(summary.lines) +
         (summary.lines == 1 ? " line" : " lines") + " of PLANNERS computed, " +
         std::to_string(summary.failed) + " could not be.";
}

}  // namespace

std::string PeriodText(int plannerMonth, int plannerYear) {
  if (plannerMonth < 1 || plannerMonth > 12) return "the whole year " + std::to_string(plannerYear);
  return std::string(kMonthNames[static_cast<std::size_t>(plannerMonth - 1)]) + " " +
         std::to_string(plannerYear);
}

bool LoadPerson(const DosFiles& files, std::string_view baseName, astro::NatalDetails& details,
                astro::NatalChart& chart, std::string& reason) {
  const std::string base = siblings::CanonicalBaseName(baseName);
  const std::string problem = siblings::BaseNameProblem(base);
  if (!problem.empty()) {
    reason = "not a base name (" + problem + ")";
    return false;
  }
  const std::string fileName = astro::NatalFileName(base);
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
  details = contents.details;
  chart = contents.chart;
  // The file's own name counts: a copied natal file makes its own planner.
  details.baseName = base;
  return true;
}

bool ComputeAndWritePositions(const DosFiles& files, const astro::NatalDetails& details,
                              const astro::NatalChart& chart, std::string& reason) {
  astro::PlannerPositions positions;
  std::string error;
  if (!astro::ComputePlannerPositions(details, positions, error) ||
      !astro::AddPersonalEvents(chart, positions, error)) {
    reason = "the positions cannot be computed: " + siblings::LowerFirst(error);
    return false;
  }
  const std::string fileName = astro::PositionsFileName(details.baseName);
  const int result = files.ReplaceFile(fileName, astro::WritePositionsFile(positions));
  if (result != 0) {
    reason = fileName + " cannot be written: " + siblings::ErrorText(result);
    return false;
  }
  return true;
}

RunSummary PlanetLocationsProgram(Shell& shell) {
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

  for (const std::string& line : lines) {
    ++summary.lines;
    shell.keys().Pump();  // F9 and F10 act between persons
    const std::string base = siblings::CanonicalBaseName(line);
    if (base.empty()) {
      progress.Begin("(blank)", "");
      progress.Problem("a line of PLANNERS that names nobody: nothing to compute");
      ++summary.failed;
      continue;
    }
    astro::NatalDetails details;
    astro::NatalChart chart;
    std::string reason;
    if (!LoadPerson(files, base, details, chart, reason)) {
      progress.Begin(base, "");
      progress.Problem(reason);
      ++summary.failed;
      continue;
    }
    progress.Begin(base,
                   "computing " + PeriodText(details.plannerMonth, details.plannerYear) + " ...");
    if (ComputeAndWritePositions(files, details, chart, reason)) {
      progress.Say(" done");
      ++summary.computed;
    } else {
      progress.Problem(reason);
      ++summary.failed;
    }
  }
  progress.Finish(summary.failed == 0, SummarySentence(summary));
  return summary;
}

}  // namespace orbidex::dovoziri
