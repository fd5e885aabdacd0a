#include "siblings/rezazeva/sample_persons.h"

#include "siblings/rezazeva/natal_writer.h"

namespace orbidex::rezazeva {

namespace {

astro::NatalDetails Person(std::string name, std::string baseName) {
  astro::NatalDetails d;
  d.name = std::move(name);
  d.baseName = std::move(baseName);
  return d;
}

}  // namespace

std::vector<astro::NatalDetails> SamplePersons() {
  std::vector<astro::NatalDetails> persons;

  // The sample planner's person: a booklet for July 2027, used where born.
  // The offsets are those the zones had in force (the form looks them up).
  astro::NatalDetails d = Person("Sam Sample", "SAMPLE");
  d.birthYear = 1985, d.birthMonth = 3, d.birthDay = 14;
  d.birthHour = 8, d.birthMinute = 20, d.birthUtcOffset = -6.0;
  d.birthPlace = "Chicago, USA";
  d.birthLatitude = 41.8781, d.birthLongitude = -87.6298;
  d.birthZone = "America/Chicago";
  d.usePlace = "Chicago, USA";
  d.useLatitude = 41.8781, d.useLongitude = -87.6298, d.useUtcOffset = -5.0;
  d.useZone = "America/Chicago";
  d.holidayRegion = "us_en-us";
  d.plannerSize = 'B', d.plannerMonth = 7, d.plannerYear = 2027;
  persons.push_back(d);

  // Born north of the polar circle, where the chart falls back on equal
  // houses; a pocket planner for a whole year on the other side of the world.
  d = Person("Anna Lindqvist", "ANNA");
  d.birthYear = 1992, d.birthMonth = 9, d.birthDay = 3;
  d.birthHour = 23, d.birthMinute = 45, d.birthUtcOffset = 2.0;
  d.birthPlace = "Tromso, Norway";
  d.birthLatitude = 69.6492, d.birthLongitude = 18.9553;
  d.birthZone = "Europe/Oslo";
  d.usePlace = "Melbourne, Australia";
  d.useLatitude = -37.8136, d.useLongitude = 144.9631, d.useUtcOffset = 11.0;
  d.useZone = "Australia/Melbourne";
  d.holidayRegion = "au-vic_en-gb";
  d.plannerSize = 'P', d.plannerMonth = 0, d.plannerYear = 2027;
  persons.push_back(d);

  // A half-hour offset at the place of use, a birth in the winter Britain
  // kept summer time (1968 to 1971), so just after midnight local is the
  // evening before in UT; a wallet planner.
  d = Person("Gareth Jones", "JONES");
  d.birthYear = 1968, d.birthMonth = 12, d.birthDay = 1;
  d.birthHour = 0, d.birthMinute = 10, d.birthUtcOffset = 1.0;
  d.birthPlace = "Cardiff, Wales";
  d.birthLatitude = 51.4816, d.birthLongitude = -3.1791;
  d.birthZone = "Europe/London";
  d.usePlace = "Mumbai, India";
  d.useLatitude = 19.076, d.useLongitude = 72.8777, d.useUtcOffset = 5.5;
  d.useZone = "Asia/Kolkata";
  d.holidayRegion = "in_en-gb";
  d.plannerSize = 'W', d.plannerMonth = 3, d.plannerYear = 2027;
  persons.push_back(d);

  return persons;
}

bool WriteSampleNatalFiles(const DosFiles& files, std::string& message) {
  for (const astro::NatalDetails& person : SamplePersons())
    if (!SaveNatalFile(files, person, message)) return false;
  return true;
}

}  // namespace orbidex::rezazeva
