#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "siblings/astro/natal_record.h"
#include "siblings/rezazeva/sample_persons.h"

namespace orbidex::rezazeva {
namespace {

std::string ReadPackageFile(const std::string& name) {
  std::ifstream in(std::string(ORBIDEX_PACKAGE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The files the build wrote into the package directory are whole natal
// files of the sample persons, the sample planner's person among them.
TEST(SampleNatalFiles, ReadBackAsTheSamplePersons) {
  const std::vector<astro::NatalDetails> persons = SamplePersons();
  ASSERT_EQ(persons.size(), 3u);
  for (const astro::NatalDetails& person : persons) {
    SCOPED_TRACE(person.baseName);
    const astro::NatalFileContents read =
        astro::ReadNatalFile(ReadPackageFile(astro::NatalFileName(person.baseName)));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.details, person);
    astro::NatalChart chart;
    std::string error;
    ASSERT_TRUE(astro::ComputeNatalChart(person, chart, error)) << error;
    EXPECT_EQ(read.chart, chart);
  }
  // SAMPLE.B07: a booklet for July 2027.
  EXPECT_EQ(persons[0].baseName, "SAMPLE");
  EXPECT_EQ(persons[0].plannerSize, 'B');
  EXPECT_EQ(persons[0].plannerMonth, 7);
  EXPECT_EQ(persons[0].plannerYear, 2027);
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
      {"JONES.NAT", "1968-12-01 00:10"},   // 00:10 at +00:00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> lines = Lines(ReadPackageFile(c.file));
    ASSERT_GE(lines.size(), 270u);
    EXPECT_EQ(lines[15], std::string("Birth time UT:    ") + c.ut);
    // The chart's first page says it too.
    const std::string chartLine = std::string("         ") + c.ut + " UT";
    EXPECT_NE(std::find(lines.begin() + 48, lines.begin() + 122, chartLine), lines.begin() + 122);
  }
}

TEST(SampleNatalFiles, EqualHousesSayWhy) {
  const std::vector<std::string> lines = Lines(ReadPackageFile("ANNA.NAT"));  // 69.65N
  ASSERT_GE(lines.size(), 19u);
  EXPECT_EQ(lines[18],
            "House system:     Equal (Placidus impossible beyond 66.56\xf8 of latitude, where part "
            "of the zodiac never rises)");
  EXPECT_EQ(Lines(ReadPackageFile("SAMPLE.NAT"))[18], "House system:     Placidus");
}

}  // namespace
}  // namespace orbidex::rezazeva
