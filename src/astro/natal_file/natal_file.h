// A person's natal file (BASE.NAT): the details the natal-details program
// asks for, the chart computed from them, and the file's 270 lines, read and
// written without the ephemeris. The layout is described in
// docs/natal-file.md.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "astro/natal_file/calendar.h"
#include "astro/natal_file/zodiac.h"
#include "print_layout/planner_shape.h"

namespace orbidex::astro {

// The chart pages: three booklet pages (74 lines of at most 50 characters).
inline constexpr int kChartPageLines = kPlannerPageLines;
inline constexpr int kChartPageCount = 3;
inline constexpr int kChartLineWidth = kPlannerLineWidth;
// First line of each block in the file, counted from 1: the person's name,
// the longitudes of the ten bodies, the angles and cusps, the chart pages.
inline constexpr int kNatalNameLine = 1;
inline constexpr int kNatalLongitudeLine = 25;
inline constexpr int kNatalAnglesLine = 35;
inline constexpr int kNatalChartLine = 49;
inline constexpr int kNatalFileLines = kNatalChartLine - 1 + kChartPageCount * kChartPageLines;

// Years the ephemeris data files cover; births and planners lie within them.
inline constexpr int kFirstYear = 1800;
inline constexpr int kLastYear = 2399;

struct NatalDetails {
  std::string name;      // as typed, code page 437
  std::string baseName;  // file base name, 1 to 8 characters, no extension
  int birthYear = 2000;
  int birthMonth = 1;
  int birthDay = 1;
  int birthHour = 12;  // local civil time
  int birthMinute = 0;
  double birthUtcOffset = 0;  // hours east of UTC, whole minutes
  std::string birthPlace;
  double birthLatitude = 0;   // north positive
  double birthLongitude = 0;  // east positive
  std::string usePlace;       // where the planner will be used
  double useLatitude = 0;
  double useLongitude = 0;
  double useUtcOffset = 0;
  char plannerSize = 'B';  // B booklet, P pocket, W wallet
  int plannerMonth = 0;    // 1..12, or 0 for the whole year
  int plannerYear = 2000;
  // The tz database's names of the places' zones ("Europe/London"), or
  // empty. The birth offset above is the one in force at the birth; the
  // planner follows the zone of use's clock, and useUtcOffset stands in
  // when that zone cannot be had.
  std::string birthZone;
  std::string useZone;
  // KDE's holiday region of the place of use ("au-vic_en-gb"), whose public
  // holidays the planner shows; empty for none.
  std::string holidayRegion;
  friend bool operator==(const NatalDetails&, const NatalDetails&) = default;
};

struct NatalChart {
  std::array<double, kBodyCount> longitudes{};  // Sun .. Pluto, degrees
  std::array<double, kBodyCount> speeds{};      // degrees per day
  double ascendant = 0;
  double midheaven = 0;
  std::array<double, 12> cusps{};  // house 1 at index 0
  bool equalHouses = false;        // Placidus impossible at the birth latitude
  double julianDayUt = 0;          // the birth instant
  // The Moon's true north node at the birth. The file does not keep it (it
  // follows from the birth instant of line 17, and the file has no free
  // line left): a chart read has hasNode false, and the programs that find
  // transits compute it on reading (AddNatalNode).
  bool hasNode = false;
  double node = 0;
  friend bool operator==(const NatalChart&, const NatalChart&) = default;
};

// "booklet", "pocket", "wallet"; "" for another letter.
std::string_view PlannerSizeName(char sizeLetter);

// Empty when the details can be computed and written; otherwise what is wrong,
// as a sentence for the user ("The birth date 2023-02-29 does not exist.").
std::string ValidateNatalDetails(const NatalDetails& details);

// The birth instant in UT to the minute, from the local time and offset
// (both whole minutes), so it is exact; the chart's Julian day is rounded.
LocalDateTime BirthTimeUt(const NatalDetails& details);

// "SMITH" -> "SMITH.NAT"; trailing blanks of the base name, as a padded
// file-name table holds it, are left out: "SMITH   " -> "SMITH.NAT".
std::string NatalFileName(std::string_view baseName);

// What the file holds that only the ephemeris can say: which ephemeris
// computed the chart (line 18), the house system's wording (line 19) and
// the chart pages (lines 49 to 270, in the booklet softfont's codes).
struct NatalChartTexts {
  std::string ephemeris;
  std::string houseSystem;
  std::vector<std::string> pages;
};

// The whole file: 270 lines in code page 437, each ended by CR LF. Write it
// to a temporary file beside BASE.NAT and rename it over the old one.
std::string NatalFileBytes(const NatalDetails& details, const NatalChart& chart,
                           const NatalChartTexts& texts);

struct NatalFileContents {
  NatalDetails details;
  NatalChart chart;
  std::string error;  // empty when the whole file was read
  bool ok() const { return error.empty(); }
};

// Reads a natal file's bytes. Any bytes are safe. On failure error names the
// first line that is wrong or missing; the fields read before it are filled.
NatalFileContents ReadNatalFile(std::string_view bytes);

}  // namespace orbidex::astro
