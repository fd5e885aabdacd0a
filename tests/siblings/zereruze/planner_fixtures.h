// Persons, their computed files and checks of planner files, shared by the
// planner builder's tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "astro/natal_chart.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "siblings/zereruze/page.h"
#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze::test {

inline astro::NatalDetails Person(const std::string& base, char size, int month, int year) {
  astro::NatalDetails d;
  d.name = "Pat Smith";
  d.baseName = base;
  d.birthYear = 1980, d.birthMonth = 6, d.birthDay = 2;
  d.birthHour = 14, d.birthMinute = 5, d.birthUtcOffset = 1.0;
  d.birthPlace = "Vienna";
  d.birthLatitude = 48.2082, d.birthLongitude = 16.3738;
  d.usePlace = "Boston";
  d.useLatitude = 42.3601, d.useLongitude = -71.0589, d.useUtcOffset = -5.0;
  d.plannerSize = size, d.plannerMonth = month, d.plannerYear = year;
  return d;
}

// The chart and the positions of the details' period, computed once per
// period for the whole test program.
inline PlannerInputs Computed(const astro::NatalDetails& details) {
  static std::map<std::tuple<int, int>, std::pair<astro::NatalChart, astro::PlannerPositions>>
      cache;
  const auto key = std::make_tuple(details.plannerMonth, details.plannerYear);
  auto found = cache.find(key);
  if (found == cache.end()) {
    astro::NatalChart chart;
    astro::PlannerPositions positions;
    std::string error;
    EXPECT_TRUE(astro::ComputeNatalChart(details, chart, error)) << error;
    const astro::LocalClock clock = astro::LocalClock::Fixed(details.useUtcOffset);
    EXPECT_TRUE(astro::ComputePlannerPositions(details, clock, positions, error)) << error;
    EXPECT_TRUE(astro::AddPersonalEvents(chart, clock, positions, error)) << error;
    found = cache.emplace(key, std::make_pair(chart, positions)).first;
  }
  PlannerInputs inputs;
  inputs.details = details;
  inputs.chart = found->second.first;
  inputs.positions = found->second.second;
  inputs.positions.baseName = details.baseName;
  inputs.positions.plannerSize = details.plannerSize;
  return inputs;
}

// A page's lines joined by line ends, for searching.
inline std::string PageText(const Page& page) {
  std::string text;
  for (int line = 1; line <= kPlannerPageLines; ++line) text += page.Line(line) + "\n";
  return text;
}

// The planner file's layout: 5 920 records of 50 page codes and CR LF.
inline void ExpectPlannerFile(const std::string& bytes) {
  ASSERT_EQ(bytes.size(), 307840u);
  for (std::size_t record = 0; record < 5920; ++record) {
    const std::size_t at = record * 52;
    ASSERT_EQ(bytes.substr(at + 50, 2), "\r\n") << "record " << record + 1;
    for (std::size_t i = 0; i < 50; ++i)
      ASSERT_TRUE(IsPlannerCode(static_cast<unsigned char>(bytes[at + i])))
          << "record " << record + 1 << " column " << i + 1 << " code "
          << static_cast<int>(static_cast<unsigned char>(bytes[at + i]));
  }
}

}  // namespace orbidex::zereruze::test
