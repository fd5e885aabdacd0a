// The offline atlas: the towns of ATLAS.DAT (made at build time from
// Debian's GeoNames city database) with their places and time zones, and
// the search that lists the towns a typed place name may mean. The file's
// layout is in docs/atlas-file.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_files.h"

namespace orbidex::rezazeva {

inline constexpr std::string_view kAtlasFile = "ATLAS.DAT";
inline constexpr std::string_view kAtlasMark = "ORBIDEX ATLAS 1";

struct AtlasTown {
  std::string name;    // code page 437, as the screen shows it
  std::string region;  // state, province, county; may be empty
  std::string country;
  std::string countryCode;  // "GB"
  double latitude = 0;      // north positive
  double longitude = 0;     // east positive
  std::uint32_t population = 0;
  std::string zone;  // "Europe/London"
  // Other names of the town in the languages written in Latin letters
  // ("M\x81nchen", "Monaco di Baviera"); the search finds it by them too.
  std::vector<std::string> alternates;
  friend bool operator==(const AtlasTown&, const AtlasTown&) = default;
};

struct Atlas {
  std::vector<AtlasTown> towns;
  std::vector<std::string> keys;  // each town's name as the search compares it
  // Each alternate name's key, with the index of its town.
  std::vector<std::pair<std::string, std::size_t>> alternateKeys;
};

// One line of the file for a town (without the line end).
std::string AtlasLine(const AtlasTown& town);

// Reads the file's bytes; any bytes are safe. Lines that are not a town are
// passed over. False with the reason when the bytes are not an atlas.
bool ReadAtlas(std::string_view bytes, Atlas& atlas, std::string& error);

// Reads ATLAS.DAT from the current directory. False with what the user is
// told when it is missing, unreadable or not an atlas (it fits a row).
bool LoadAtlas(const DosFiles& files, Atlas& atlas, std::string& message);

// A text as the search compares it: lower-case ASCII letters and digits,
// accents dropped, apostrophes left out, anything else one blank between
// words ("Saint-Étienne" and "saint etienne" read alike); the words "st"
// and "ste" read as "saint" and "sainte" ("St. Louis" is "saint louis").
std::string SearchKey(std::string_view cp437);

// The towns a typed place may mean, best first: the name itself, then names
// that start with it, then names with a word that does, the bigger towns
// first within each; within each of those a town's own name before its
// alternate names. Text after a comma narrows the list to towns whose
// region or country it names ("London, Canada", "Paris, Texas", "Perth, UK").
// At most limit towns.
std::vector<const AtlasTown*> FindTowns(const Atlas& atlas, std::string_view typed,
                                        std::size_t limit);

// Whether the atlas holds a town of that name in another region of the
// same country, so that the place text must name the region.
bool RegionTellsApart(const Atlas& atlas, const AtlasTown& town);

// The place text a picked town fills in, at most width characters: the
// town, its region when withRegion, its country ("Portland, Oregon, United
// States of America", "Melbourne, Australia"); when that does not fit, the
// country's code in place of its name; else the town without the region.
std::string PlaceTextOf(const AtlasTown& town, bool withRegion, std::size_t width);

// "8,961,989".
std::string PopulationText(std::uint32_t population);

}  // namespace orbidex::rezazeva
