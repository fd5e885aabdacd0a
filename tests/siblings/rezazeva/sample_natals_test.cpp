#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace orbidex::rezazeva
