// Build tool: the sample planner of the package. It reads the sample
// person's natal file and the package's HOLIDAYS.DAT, computes the
// positions and the person's transits of the planner's period and writes
// the planner file with the program's own page builder.
#include <cstdio>
#include <fstream>
#include <string>

#include "astro/natal_chart.h"
#include "astro/natal_file/natal_file.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "platform/host_files.h"
#include "siblings/zereruze/planner_holidays.h"
#include "siblings/zereruze/planner_pages.h"

namespace {

// A path without a slash is already a bare file name and comes back whole.
std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Works in strict order: natal file, name check, clock, positions, holidays, pages, file. Nothing
// is written until all the earlier steps have succeeded. A wrong call returns 2 and a failed step
// returns 1, so a build can stop on either.
int main(int argc, char** argv) {
  namespace z = orbidex::zereruze;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s NATAL-FILE HOLIDAYS.DAT PLANNER-FILE\n", argv[0]);
    return 2;
  }
  std::string bytes;
  if (!orbidex::ReadHostFile(argv[1], bytes)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  orbidex::astro::NatalFileContents natal = orbidex::astro::ReadNatalFile(bytes);
  // AddNatalNode runs only on a chart that was read well, and it reports into the same error text,
  // so one message serves both failures.
  if (!natal.ok() || !orbidex::astro::AddNatalNode(natal.chart, natal.error)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], natal.error.c_str());
    return 1;
  }
  z::PlannerInputs inputs;
  inputs.details = natal.details;
  inputs.chart = natal.chart;
  const std::string output = argv[3];
  // The name depends on the natal file's base name, size and month. Base name "Smith", size "b"
  // and month 7 demand SMITH.B07, in any directory. Checking it here catches a stale build rule
  // before the long computation.
  const std::string expected = z::PlannerFileName(
      inputs.details.baseName, inputs.details.plannerSize, inputs.details.plannerMonth);
  if (FileNameOf(output) != expected) {
    std::fprintf(stderr, "%s: the natal file makes %s, not %s\n", argv[0], expected.c_str(),
                 FileNameOf(output).c_str());
    return 1;
  }
  std::string error;
  // A clock comes back in any case, so the error text is the only sign of failure.
  const orbidex::astro::LocalClock clock = orbidex::astro::ClockOfPlace(
      inputs.details.useZone, inputs.details.useUtcOffset, orbidex::astro::ZoneDatabase(), error);
  // The sample must show what the package does: its zone, not a stand-in.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  // The order matters: the personal events are added to the positions that the first call fills
  // in.
  if (!orbidex::astro::ComputePlannerPositions(inputs.details, clock, inputs.positions, error) ||
      !orbidex::astro::AddPersonalEvents(inputs.chart, clock, inputs.positions, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  if (!orbidex::ReadHostFile(argv[2], bytes)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
    return 1;
  }
  inputs.holidays =
      z::PlannerHolidays(orbidex::ReadHolidayLines(bytes), inputs.details.holidayRegion,
                         z::PeriodOf(inputs.details.plannerMonth, inputs.details.plannerYear));

  const std::string planner = z::PlannerFileBytes(z::BuildPlannerPages(inputs));
  const std::string temporary = output + ".tmp";
  {
    // Writes beside the target and renames only after a good close, so a failed write does not
    // leave half a planner under the final name. The close comes before the test because the last
    // buffered bytes may fail only then.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << planner;
    out.close();
    if (!out || std::rename(temporary.c_str(), output.c_str()) != 0) {
      std::remove(temporary.c_str());
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], output.c_str());
      return 1;
    }
  }
  return 0;
}
