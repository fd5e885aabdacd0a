// The holiday region a place chooses, and a region's public holidays, from
// the installed holiday library.
#include "public_holidays/public_holidays.h"

#include <gtest/gtest.h>

namespace orbidex::public_holidays {
namespace {

TEST(RegionOfPlace, CountryAndSubdivisionOfTheAtlas) {
  const std::vector<RegionEntry> regions = Regions();
  ASSERT_GT(regions.size(), 100u);
  struct Case {
    const char* country;
    const char* region;
    const char* code;
  };
  for (const Case& c : {
           Case{"AU", "Victoria", "au-vic_en-gb"},
           Case{"DE", "Bavaria", "de-by_de"},
           Case{"de", "Saxony", "de-sn_de"},  // not Saxony-Anhalt
           Case{"DE", "Saxony-Anhalt", "de-st_de"},
           Case{"DE", "Mecklenburg-Vorpommern", "de-mv_de"},  // by its description
           Case{"DE", "", "de_de"},
           Case{"GB", "England", "gb-eaw_en-gb"},
           Case{"GB", "Scotland", "gb-sct_en-gb"},
           Case{"US", "Illinois", "us_en-us"},  // the country's own
           Case{"CA", "Quebec", "ca-qc_fr"},
           Case{"CA", "Ontario", "ca_en-gb"},
           Case{"JP", "Tokyo", "jp_en-us"},  // English before Japanese
           Case{"CH", "Zurich", "ch_de"},
           Case{"RU", "Moscow", ""},    // Cyrillic names only
           Case{"AU", "Atlantis", ""},  // no file for Australia as a whole
           Case{"XX", "", ""},
       })
    EXPECT_EQ(ChooseRegion(regions, c.country, c.region), c.code) << c.country << " " << c.region;
}

TEST(PublicHolidays, OnlyTheDaysOffInDateOrder) {
  const auto holidays = PublicHolidays("au-vic_en-gb", {2027, 1, 1}, {2027, 3, 31});
  std::vector<std::string> names;
  for (const PublicHoliday& h : holidays) names.push_back(h.name);
  EXPECT_EQ(names, (std::vector<std::string>{"New Year's Day", "Australia Day", "Labour Day",
                                             "Good Friday", "Easter Saturday", "Easter Monday"}));
  EXPECT_EQ(holidays[1].date, (astro::CivilDate{2027, 1, 26}));
  // Bavaria's names in German, in code page 437; Mardi Gras and Advent are
  // no days off.
  bool assumption = false;
  for (const PublicHoliday& h : PublicHolidays("de-by_de", {2031, 1, 1}, {2031, 12, 31})) {
    EXPECT_EQ(h.name.find("Advent"), std::string::npos);
    EXPECT_EQ(h.name.find("Rosenmontag"), std::string::npos);
    if (h.date == astro::CivilDate{2031, 8, 15}) {
      assumption = true;
      EXPECT_EQ(h.name.substr(0, 5), "Mari\x84");
    }
  }
  EXPECT_TRUE(assumption);
  EXPECT_TRUE(PublicHolidays("", {2027, 1, 1}, {2027, 12, 31}).empty());
  EXPECT_TRUE(PublicHolidays("xx_yy", {2027, 1, 1}, {2027, 12, 31}).empty());
  EXPECT_EQ(RegionName("au-vic_en-gb"), "Australia, Victoria");
  EXPECT_FALSE(IsRegion("au-vic"));
}

}  // namespace
}  // namespace orbidex::public_holidays
