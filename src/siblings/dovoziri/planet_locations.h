// The planet-locations program: BASE.POS for every person in PLANNERS.
#pragma once

#include <string>
#include <string_view>

#include "astro/natal_file/natal_file.h"
#include "astro/period_cache.h"
#include "astro/zone_database.h"
#include "core/shell.h"
#include "platform/dos_files.h"

namespace orbidex::dovoziri {

inline constexpr std::string_view kBatchListName = "PLANNERS";

// "July 2027", or "the whole year 2027" for month 0.
std::string PeriodText(int plannerMonth, int plannerYear);

// Reads the person's natal file (base name as it stands in PLANNERS, any
// case): the details and the birth chart. False with the reason, as a phrase
// for the progress line, when the file is missing, unreadable or incomplete.
bool LoadPerson(const DosFiles& files, std::string_view baseName, astro::NatalDetails& details,
                astro::NatalChart& chart, std::string& reason);

// Computes the planner period's positions on the clock of the zone of use,
// and the person's transits to the chart, and replaces BASE.POS through a
// temporary file and a rename; false with the reason. When the natal file
// names a zone the database cannot give, the positions are computed at the
// file's fixed UTC offset and fallback says why.
bool ComputeAndWritePositions(const DosFiles& files, const astro::ZoneDatabase& zones,
                              const astro::NatalDetails& details, const astro::NatalChart& chart,
                              std::string& reason, std::string& fallback);

// One person's positions file, computed but not yet written: its bytes, or
// why it could not be computed.
struct ComputedPositions {
  bool computed = false;
  std::string reason;    // when not computed
  std::string fallback;  // why the times are at the fixed offset, if they are
  std::string file;      // the positions file
};

// The computation of ComputeAndWritePositions, with what the person shares
// with others of the same period taken from the cache.
ComputedPositions ComputePositions(astro::PeriodCache& cache, const astro::ZoneDatabase& zones,
                                   const astro::NatalDetails& details,
                                   const astro::NatalChart& chart);
// Writes it as BASE.POS; false with the reason.
bool WritePositions(const DosFiles& files, const std::string& baseName,
                    const ComputedPositions& computed, std::string& reason);

struct RunSummary {
  int lines = 0;     // lines of PLANNERS, blank ones included
  int computed = 0;  // positions files written
  int fixed = 0;     // of those, at the fixed offset for want of the zone
  int failed = 0;    // lines that could not be processed, or PLANNERS itself
};

// The whole program after start-up: a progress line per line of PLANNERS.
// The persons are computed on up to workers processors at once
// (AvailableProcessors() when 0), and shown and written in the list's order.
// When anything could not be processed, or a zone had to give way to the
// fixed offset, it ends with a summary and waits for a key; otherwise it
// returns at once, so unattended processing flows on.
RunSummary PlanetLocationsProgram(Shell& shell, const astro::ZoneDatabase& zones, int workers = 0);

}  // namespace orbidex::dovoziri
