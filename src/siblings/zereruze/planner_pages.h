// The planner's 80 pages, built from a person's natal details, the
// positions of the planner's period and the holidays file. Pure functions:
// no files, no screen. The design of the pages is in docs/planner-pages.md.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "astro/positions_file.h"
#include "holidays/holiday_dates.h"
#include "siblings/zereruze/page.h"
#include "siblings/zereruze/planner_calendar.h"

namespace orbidex::zereruze {

// A holidays-file title on a date.
struct PlannerHoliday {
  CivilDate date;
  std::string line1;  // code page 437 as read
  std::string line2;
  friend bool operator==(const PlannerHoliday&, const PlannerHoliday&) = default;
};

// The titles of the holidays file whose dates fall in the period, in date
// order (lines of one date keep their order in the file). Lines with a date
// that cannot be read are left out.
std::vector<PlannerHoliday> HolidaysInPeriod(const std::vector<HolidayLine>& lines,
                                             const PlannerPeriod& period);

struct PlannerInputs {
  astro::NatalDetails details;  // the period: plannerMonth and plannerYear
  astro::NatalChart chart;
  astro::PlannerPositions positions;  // the days of the period
  // Month planners: the sky of the next month, for planning ahead (empty
  // when it was not computed, see month_ahead.h).
  astro::PlannerPositions ahead;
  std::vector<PlannerHoliday> holidays;  // those outside the period are not shown
};

using PlannerPages = std::vector<Page>;

// Always 80 pages. Days missing from the positions get their pages without
// positions.
PlannerPages BuildPlannerPages(const PlannerInputs& inputs);

// The planner file: every line of every page, each followed by CR LF.
std::string PlannerFileBytes(const PlannerPages& pages);

// The planner file's name: base name, ".", size letter, two-digit month
// ("SMITH.B07"; "SMITH.B00" for a whole year). The base name is upper-cased.
std::string PlannerFileName(std::string_view baseName, char sizeLetter, int month);

}  // namespace orbidex::zereruze
