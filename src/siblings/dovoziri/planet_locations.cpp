#include "siblings/dovoziri/planet_locations.h"

#include <array>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/natal_file/coordinates.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "platform/errors.h"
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
  std::string text = std::to_string(summary.computed) + " of " + std::to_string(summary.lines) +
                     (summary.lines == 1 ? " line" : " lines");
  // The row also has to hold "Press any key".
  if (summary.fixed > 0)
    text += " computed (" + std::to_string(summary.fixed) + " at a fixed offset)";
  else
    text += " of PLANNERS computed";
  return text + ", " + std::to_string(summary.failed) + " could not be.";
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

bool ComputeAndWritePositions(const DosFiles& files, const astro::ZoneDatabase& zones,
                              const astro::NatalDetails& details, const astro::NatalChart& chart,
                              std::string& reason, std::string& fallback) {
  std::string problem;
  const astro::LocalClock clock =
      astro::ClockOfPlace(details.useZone, details.useUtcOffset, zones, problem);
  fallback.clear();
  if (!problem.empty())
    fallback = problem + " The times are at the fixed offset " +
               astro::FormatUtcOffset(details.useUtcOffset) + " all through the period.";
  astro::PlannerPositions positions;
  std::string error;
  if (!astro::ComputePlannerPositions(details, clock, positions, error) ||
      !astro::AddPersonalEvents(chart, clock, positions, error)) {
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

RunSummary PlanetLocationsProgram(Shell& shell, const astro::ZoneDatabase& zones) {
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
    std::string fallback;
    if (ComputeAndWritePositions(files, zones, details, chart, reason, fallback)) {
      progress.Say(" done");
      ++summary.computed;
      if (!fallback.empty()) {
        progress.Problem(fallback);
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
