#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/natal_file.h"
#include "siblings/rezazeva/zone_fields.h"
#include "support/files.h"

namespace orbidex::rezazeva {
namespace {

// What each sample file must hold, written out by hand. The Sun's longitude
// is counted back from the nearest equinox or solstice at about a degree a
// day, so it checks the computation independently, to half a degree.
struct SampleCase {
  const char* file;
  const char* name;
  int year, month, day, hour, minute;
  double birthUtcOffset;
  const char* birthPlace;
  const char* usePlace;
  double useUtcOffset;
  const char* birthZone;
  const char* useZone;
  char size;
  int plannerMonth, plannerYear;
  double sunLongitude;
};

TEST(SampleNatalFiles, HoldTheSamplePersons) {
  const SampleCase cases[] = {
      // SAMPLE.B07 is this person's booklet for July 2027.
      {"SAMPLE.NAT", "Sam Sample", 1985, 3, 14, 8, 20, -6.0, "Chicago, USA", "Chicago, USA", -5.0,
       "America/Chicago", "America/Chicago", 'B', 7, 2027, 353.9},
      {"ANNA.NAT", "Anna Lindqvist", 1992, 9, 3, 23, 45, 2.0, "Tromso, Norway",
       "Melbourne, Australia", 11.0, "Europe/Oslo", "Australia/Melbourne", 'P', 0, 2027, 161.5},
      {"JONES.NAT", "Gareth Jones", 1968, 12, 1, 0, 10, 1.0, "Cardiff, Wales", "Mumbai, India", 5.5,
       "Europe/London", "Asia/Kolkata", 'W', 3, 2027, 248.9},
  };
  const astro::ZoneDatabase database;
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.file);
    const astro::NatalFileContents read = astro::ReadNatalFile(test::PackageFile(c.file));
    ASSERT_TRUE(read.ok()) << read.error;
    const astro::NatalDetails& d = read.details;
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(astro::NatalFileName(d.baseName), c.file);
    EXPECT_EQ(d.birthYear, c.year);
    EXPECT_EQ(d.birthMonth, c.month);
    EXPECT_EQ(d.birthDay, c.day);
    EXPECT_EQ(d.birthHour, c.hour);
    EXPECT_EQ(d.birthMinute, c.minute);
    EXPECT_DOUBLE_EQ(d.birthUtcOffset, c.birthUtcOffset);
    EXPECT_EQ(d.birthPlace, c.birthPlace);
    EXPECT_EQ(d.usePlace, c.usePlace);
    EXPECT_DOUBLE_EQ(d.useUtcOffset, c.useUtcOffset);
    EXPECT_EQ(d.plannerSize, c.size);
    EXPECT_EQ(d.plannerMonth, c.plannerMonth);
    EXPECT_EQ(d.plannerYear, c.plannerYear);
    EXPECT_NEAR(read.chart.longitudes[0], c.sunLongitude, 0.5);
    EXPECT_EQ(d.birthZone, c.birthZone);
    EXPECT_EQ(d.useZone, c.useZone);
    // The offsets are the ones the installed tz database gives the zones.
    ZoneCache zones(database);
    const BirthClock birth =
        BirthClockOf(zones.Find(c.birthZone), {c.year, c.month, c.day}, c.hour * 60 + c.minute);
    EXPECT_EQ(OffsetToFill(birth), astro::FormatUtcOffset(c.birthUtcOffset));
    const auto use = UseZoneStart(zones.Find(c.useZone), c.plannerMonth, c.plannerYear);
    ASSERT_TRUE(use);
    EXPECT_EQ(use->utcOffset, std::lround(c.useUtcOffset * 3600));
  }
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The birth instant in UT to its minute: a Julian day kept to six decimals
// lies a hair before many whole minutes, which must not show a minute early.
TEST(SampleNatalFiles, BirthTimeInUtIsTheMinuteOfTheInstant) {
  const struct {
    const char* file;
    const char* ut;
  } cases[] = {
      {"SAMPLE.NAT", "1985-03-14 14:20"},  // 08:20 at -06:00
      {"ANNA.NAT", "1992-09-03 21:45"},    // 23:45 at +02:00
      {"JONES.NAT", "1968-11-30 23:10"},   // 00:10 at +01:00, the day before in UT
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> lines = Lines(test::PackageFile(c.file));
    ASSERT_GE(lines.size(), 270u);
    EXPECT_EQ(lines[15], std::string("Birth time UT:    ") + c.ut);
    // The chart's first page says it too.
    const std::string chartLine = std::string("         ") + c.ut + " UT";
    EXPECT_NE(std::find(lines.begin() + 48, lines.begin() + 122, chartLine), lines.begin() + 122);
  }
}

TEST(SampleNatalFiles, EqualHousesSayWhy) {
  const std::vector<std::string> lines = Lines(test::PackageFile("ANNA.NAT"));  // 69.65N
  ASSERT_GE(lines.size(), 19u);
  EXPECT_EQ(lines[18],
            "House system:     Equal (Placidus impossible beyond 66.56\xf8 of latitude, where part "
            "of the zodiac never rises)");
  EXPECT_EQ(Lines(test::PackageFile("SAMPLE.NAT"))[18], "House system:     Placidus");
}

}  // namespace
}  // namespace orbidex::rezazeva
