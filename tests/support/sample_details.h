// One fictional person for the library's tests: born in Mumbai, using a
// pocket planner in Toronto.
#pragma once

#include "astro/natal_file/natal_file.h"

namespace orbidex::astro::samples {

inline NatalDetails SampleDetails(int plannerMonth = 7, int plannerYear = 2026) {
  NatalDetails d;
  d.name = "Ann Smith-Jones";
  d.baseName = "SMITH";
  d.birthYear = 1987;
  d.birthMonth = 11;
  d.birthDay = 23;
  d.birthHour = 4;
  d.birthMinute = 35;
  d.birthUtcOffset = 5.5;
  d.birthPlace = "Mumbai";
  d.birthLatitude = 19.076;
  d.birthLongitude = 72.8777;
  d.usePlace = "Toronto";
  d.useLatitude = 43.6532;
  d.useLongitude = -79.3832;
  d.useUtcOffset = -5;
  d.plannerSize = 'P';
  d.plannerMonth = plannerMonth;
  d.plannerYear = plannerYear;
  return d;
}

}  // namespace orbidex::astro::samples
