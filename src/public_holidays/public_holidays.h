// The public holidays of the place of use, from KDE's holiday library: the
// holiday region a place's country and region choose, and a region's public
// holidays ("public" in the library's categories: the national and regional
// days off, not observances, name days or seasons) for any run of days.
// Names come in code page 437. Only the programs that show holidays link
// this library, and with it Qt Core.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astro/natal_file/calendar.h"

namespace orbidex::public_holidays {

// One of the library's holiday regions, as the choice below reads it.
struct RegionEntry {
  std::string code;         // "au-vic_en-gb"
  std::string countryCode;  // "AU-VIC", "DE"
  std::string language;     // "en_GB", "de"
  std::string name;         // "Australia, Victoria"
  std::string description;  // "Feiertage für Deutschland (Bayern)"
};

// Every region the library has.
std::vector<RegionEntry> Regions();

// The region for a place: the country's region whose subdivision is the
// place's region (by name), else the country's own; among its languages
// English, else the first written in Latin letters. Empty when the library
// has none for the country.
std::string ChooseRegion(const std::vector<RegionEntry>& regions, std::string_view countryCode,
                         std::string_view region);
std::string RegionOfPlace(std::string_view countryCode, std::string_view region);

// Whether the library knows the code; its name in code page 437
// ("Germany, Bavaria"), empty for an unknown code.
bool IsRegion(std::string_view code);
std::string RegionName(std::string_view code);

struct PublicHoliday {
  astro::CivilDate date;
  std::string name;  // code page 437
  friend bool operator==(const PublicHoliday&, const PublicHoliday&) = default;
};

// The region's public holidays on the days first to last, in date order;
// a holiday of several days stands on each. None for an unknown code.
std::vector<PublicHoliday> PublicHolidays(std::string_view code, const astro::CivilDate& first,
                                          const astro::CivilDate& last);

}  // namespace orbidex::public_holidays
