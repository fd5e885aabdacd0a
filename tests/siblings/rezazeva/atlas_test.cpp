/*
 * Checks the town atlas from its text form to what the user sees: reading and writing its lines,
 * searching by a typed name, and the place and population texts. Most tests build a small atlas in
 * memory by writing towns as lines and reading them back, so the search works on what the reader
 * really produces. The last test reads the atlas in the package and looks up its zones in the time
 * zone database, which ties the two sets of data together.
 */
#include "siblings/rezazeva/atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "astro/zone_database.h"
#include "support/files.h"

namespace orbidex::rezazeva {
namespace {

// Every town gets the same coordinates and no alternate names, so a test spells out only what it
// is about.
AtlasTown Town(std::string name, std::string region, std::string country, std::string code,
               std::uint32_t population, std::string zone = "Etc/UTC") {
  // The values go in by position and must keep the order of the members of AtlasTown.
  return {std::move(name), std::move(region), std::move(country), std::move(code), 10.0, 20.0,
          population,      std::move(zone), {}};
}

// The towns are chosen to clash: London, Perth and Paris each lie in two countries, Portland twice
// in one.
Atlas Fixture() {
  std::string bytes = std::string(kAtlasMark) + "\r\n";
  for (const AtlasTown& t : {
           Town("London", "Ontario", "Canada", "CA", 346765),
           Town("London", "England", "United Kingdom", "GB", 8961989),
           Town("Londrina", "Parana", "Brazil", "BR", 575377),
           Town("Long Beach", "California", "United States of America", "US", 456062),
           Town("New London", "Connecticut", "United States of America", "US", 27179),
           Town("Perth", "Western Australia", "Australia", "AU", 1896548),
           Town("Perth", "Scotland", "United Kingdom", "GB", 47180),
           Town("Paris", "Ile-de-France", "France", "FR", 2138551),
           Town("Paris", "Texas", "United States of America", "US", 24782),
           Town("Xi'an", "Shaanxi", "China", "CN", 12328000),
           Town("Saint-\x90tienne", "Auvergne-Rh\x93ne-Alpes", "France", "FR", 171057),
           Town("Munich", "Bavaria", "Germany", "DE", 1260391),
           Town("Munchenstein", "Basel-Landschaft", "Switzerland", "CH", 12000),
           Town("Saint Petersburg", "St.-Petersburg", "Russia", "RU", 5351935),
           Town("St. Petersburg", "Florida", "United States of America", "US", 258308),
           Town("Sainte-Foy", "Quebec", "Canada", "CA", 70000),
           Town("Portland", "Oregon", "United States of America", "US", 652503),
           Town("Portland", "Maine", "United States of America", "US", 66881),
       }) {
    // The list's elements are const, so alternate names are added to a copy.
    AtlasTown town = t;
    if (t.name == "Munich") town.alternates = {"M\x81nchen", "Monaco di Baviera", "Munic"};
    if (t.name == "Saint Petersburg") town.alternates = {"Sankt Petersburg", "Pietari"};
    bytes += AtlasLine(town) + "\r\n";
  }
  Atlas atlas;
  std::string error;
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(ReadAtlas(bytes, atlas, error)) << error;
  return atlas;
}

// The country code tells towns of one name apart, as London/GB and London/CA. The usual limit of
// 50 is above the 18 towns of the fixture, so it cuts nothing.
std::vector<std::string> Found(const Atlas& atlas, std::string_view typed, std::size_t limit = 50) {
  std::vector<std::string> out;
  for (const AtlasTown* t : FindTowns(atlas, typed, limit))
    out.push_back(t->name + "/" + t->countryCode);
  return out;
}

using Names = std::vector<std::string>;

// For "lon" four names start with it and go by population: 8961989, 575377, 456062, 346765. New
// London matches only in its second word and comes last. Text after a comma narrows by region or
// country, in full, abbreviated or only begun, as "Ont" does for Ontario. With nothing before the
// comma there is no name to look for, and nothing is found.
TEST(AtlasSearch, BestMatchesFirst) {
  const Atlas atlas = Fixture();
  struct Case {
    const char* typed;
    Names found;
  } cases[] = {
      // Names that start with it, the bigger first; a later word last.
      {"lon", {"London/GB", "Londrina/BR", "Long Beach/US", "London/CA", "New London/US"}},
      // The name itself before the names that only start with it.
      {"London", {"London/GB", "London/CA", "New London/US"}},
      {"  LONDON ", {"London/GB", "London/CA", "New London/US"}},
      {"London, Canada", {"London/CA"}},
      {"London, Ont", {"London/CA"}},
      {"Perth, UK", {"Perth/GB"}},
      {"Perth, GB", {"Perth/GB"}},
      {"Paris, Texas", {"Paris/US"}},
      {"Paris, USA", {"Paris/US"}},
      // A country the atlas does not know by that name hides nothing.
      {"Paris, Narnia", {"Paris/FR", "Paris/US"}},
      {"xian", {"Xi'an/CN"}},
      {"saint etienne", {"Saint-\x90tienne/FR"}},
      {"Xyzzy", {}},
      {"", {}},
      {", France", {}},
      // The alternate names, accented or not, after the towns' own names.
      {"M\x81nchen", {"Munich/DE", "Munchenstein/CH"}},
      {"Munchen", {"Munich/DE", "Munchenstein/CH"}},
      {"Munich", {"Munich/DE"}},
      {"monaco", {"Munich/DE"}},
      {"Pietari", {"Saint Petersburg/RU"}},
      // "St." and "St" read as "Saint", "Ste" as "Sainte".
      {"St. Petersburg, Russia", {"Saint Petersburg/RU"}},
      {"St Petersburg", {"Saint Petersburg/RU", "St. Petersburg/US"}},
      {"Saint Petersburg, Florida", {"St. Petersburg/US"}},
      {"Sankt Petersburg", {"Saint Petersburg/RU"}},
      {"Ste-Foy", {"Sainte-Foy/CA"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(atlas, c.typed), c.found) << c.typed;
  // The limit applies after the ranking. In file order the first two would have been London/CA and
  // London/GB.
  EXPECT_EQ(Found(atlas, "lon", 2), (Names{"London/GB", "Londrina/BR"}));
}

// A hyphen or a tab separates words, while an apostrophe vanishes. "St" is expanded only as a
// whole word, so Stuttgart keeps its start.
TEST(AtlasSearch, KeysFoldCaseAccentsAndPunctuation) {
  // The literal with \xE1 is split because a hex escape takes in every hex digit that follows, and
  // the e after it is one.
  struct Case {
    std::string text;
    std::string key;
  } cases[] = {
      {"Saint-\x90tienne", "saint etienne"},
      {"Xi'an", "xian"},
      {"  St. Louis ", "saint louis"},
      {"Ste-Foy", "sainte foy"},
      {"Stuttgart", "stuttgart"},
      {"Stra\xE1"
       "e",
       "strasse"},
      {"K\x94ln", "koln"},
      {"\xA5"
       "or",
       "nor"},
      {"!!", ""},
      {"A\tB", "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchKey(c.text), c.key) << c.text;
}

TEST(AtlasFile, AnyBytesAreSafeAndBadLinesArePassedOver) {
  Atlas atlas;
  std::string error;
  EXPECT_FALSE(ReadAtlas("", atlas, error));
  // A well-formed town line does not help when the mark is absent from the start.
  EXPECT_FALSE(ReadAtlas("London\t\t\t\t1\t2\t3\tEurope/London\r\n", atlas, error));
  EXPECT_EQ(error, "is not an atlas file");
  // The mark alone is not enough either: at least one line must be a town.
  EXPECT_FALSE(ReadAtlas(std::string(kAtlasMark) + "\r\nnot a town\r\n", atlas, error));
  EXPECT_EQ(error, "holds no towns");

  const std::string good = AtlasLine(Town("Oslo", "Oslo", "Norway", "NO", 580000, "Europe/Oslo"));
  // Line ends of \n alone here, \r\n in the fixture: both are read.
  std::string bytes = std::string(kAtlasMark) + "\n" + good + "\n";
  bytes += "Far\tR\tC\tCC\t95.0\t10.0\t5\tEtc/UTC\n";         // beyond the pole
  bytes += "NoPop\tR\tC\tCC\t1.0\t1.0\tmany\tEtc/UTC\n";      // no population
  bytes += "Odd\tR\tC\tCC\t1.0\t1.0\t5\t../../etc/passwd\n";  // kept, without the zone
  // The length keeps the bytes after the leading zero, which would otherwise end the string.
  bytes += std::string("\0\xff\t\t", 4) + "\n";
  ASSERT_TRUE(ReadAtlas(bytes, atlas, error)) << error;
  // Five lines went in; Oslo and Odd remain.
  ASSERT_EQ(atlas.towns.size(), 2u);
  // Equality covers every compared member, so the town came through writing and reading unchanged.
  EXPECT_EQ(atlas.towns[0], Town("Oslo", "Oslo", "Norway", "NO", 580000, "Europe/Oslo"));
  EXPECT_EQ(atlas.towns[1].name, "Odd");
  EXPECT_EQ(atlas.towns[1].zone, "");

  std::string noise = std::string(kAtlasMark) + "\n";
  // The step 7919 is odd, so the values run through all 256 bytes before they repeat: 13, 252, 235
  // and so on. Zero bytes, tabs and line ends are among them, and each run gets the same noise.
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
  ReadAtlas(noise, atlas, error);  // whatever it finds, it does not crash
  // A field cannot break the line it stands on.
  EXPECT_EQ(AtlasLine(Town("A\tB", "", "C", "CC", 1)).find("A B\t"), 0u);
}

TEST(AtlasTexts, PlaceAndPopulation) {
  const Atlas atlas = Fixture();
  // Looks up by region as well, since the name alone would stop at the first London.
  const auto town = [&](std::string_view name, std::string_view region) {
    for (const AtlasTown& t : atlas.towns)
      if (t.name == name && t.region == region) return t;
    // The lambda must return a town, so a miss is recorded and an empty one handed back.
    ADD_FAILURE() << name;
    return AtlasTown{};
  };
  // The text shortens in steps to fit the width. Portland, Oregon with the full country name takes
  // 42 characters, so at 30 the code US replaces it; Portland, Maine takes 41 and fits in 45. Long
  // Beach with its code is still too long for 8 and is cut off.
  struct Case {
    AtlasTown town;
    std::size_t width;
    const char* text;
  };
  // The region only where another town of the country has the name.
  for (const Case& c : {
           Case{town("London", "England"), 30, "London, United Kingdom"},
           Case{town("Perth", "Western Australia"), 30, "Perth, Australia"},
           Case{town("Portland", "Maine"), 45, "Portland, Maine, United States of America"},
           Case{town("Portland", "Oregon"), 30, "Portland, Oregon, US"},
           Case{town("Munich", "Bavaria"), 30, "Munich, Germany"},
           Case{town("Long Beach", "California"), 30, "Long Beach, US"},
           Case{town("Long Beach", "California"), 8, "Long Bea"},
       }) {
    EXPECT_EQ(PlaceTextOf(c.town, RegionTellsApart(atlas, c.town), c.width), c.text) << c.text;
  }
  // A region that is the town's own name tells nothing apart.
  EXPECT_FALSE(RegionTellsApart(atlas, Town("Oslo", "Oslo", "Norway", "NO", 1)));
  // 999 and 1000 lie on either side of the first comma.
  for (const auto& [n, text] : {std::pair{0u, "0"}, std::pair{999u, "999"},
                                std::pair{1000u, "1,000"}, std::pair{8961989u, "8,961,989"}})
    EXPECT_EQ(PopulationText(n), text);
}

// The atlas the build made from Debian's GeoNames cities.
TEST(PackageAtlas, FindsTheBigTownsWithZonesTheDatabaseKnows) {
  Atlas atlas;
  std::string error;
  ASSERT_TRUE(ReadAtlas(test::PackageFile(kAtlasFile), atlas, error)) << error;
  EXPECT_GT(atlas.towns.size(), 20000u);
  // at(0) throws when nothing is found, which fails the test instead of reading past an empty
  // list. The pointer is copied out before that temporary list goes, and is used afterwards.
  const auto first = [&](std::string_view typed) { return FindTowns(atlas, typed, 1).at(0); };
  // A bare name gives the best-known town; the region after the comma reaches the smaller one.
  EXPECT_EQ(first("Melbourne")->zone, "Australia/Melbourne");
  EXPECT_EQ(first("Melbourne, Florida")->zone, "America/New_York");
  EXPECT_EQ(first("London")->zone, "Europe/London");
  EXPECT_EQ(first("London, Canada")->region, "Ontario");
  EXPECT_EQ(first("Sao Paulo")->countryCode, "BR");
  // Other languages' names, accented or not, and the saints abbreviated.
  for (const auto& [typed, region] : {
           std::pair{"M\x81nchen", "Bavaria"}, std::pair{"Munchen", "Bavaria"},
           std::pair{"Munich", "Bavaria"}, std::pair{"K\x94ln", "North Rhine-Westphalia"},
           std::pair{"Koln", "North Rhine-Westphalia"}, std::pair{"Firenze", "Tuscany"},
           std::pair{"Wien", "Vienna"}, std::pair{"St. Petersburg, Russia", "Saint Petersburg"},
           std::pair{"St. Petersburg", "Saint Petersburg"}, std::pair{"St Petersburg, Florida", "Florida"}, std::pair{"Z\x81rich", "Canton of Zurich"},
       })
    EXPECT_EQ(first(typed)->region, region) << typed;
  // Many towns share a zone, so the set has each one loaded only once. A town that lost its zone
  // in reading would add an empty name, and that is looked up too.
  std::set<std::string> zones;
  for (const AtlasTown& t : atlas.towns) zones.insert(t.zone);
  const astro::ZoneDatabase db;
  for (const std::string& zone : zones) {
    astro::TimeZone z;
    std::string message;
    EXPECT_EQ(db.Load(zone, z, message), astro::ZoneLookup::kFound) << message;
  }
}

}  // namespace
}  // namespace orbidex::rezazeva
