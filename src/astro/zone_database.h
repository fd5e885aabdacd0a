// The tz database on disk: one TZif file per zone under a directory, the
// system's /usr/share/zoneinfo (Debian's tzdata), or the one TZDIR names as
// for the C library's own zone lookups.
#pragma once

#include <string>
#include <string_view>

#include "astro/time_zone.h"

namespace orbidex::astro {

inline constexpr std::string_view kSystemZoneDirectory = "/usr/share/zoneinfo";

// TZDIR when it is set and not empty, else the system's directory.
std::string DefaultZoneDirectory();

enum class ZoneLookup {
  kFound,
  kNoDatabase,  // the directory is missing
  kBadName,     // not a zone name at all
  kUnknown,     // the database has no such zone
  kDamaged,     // the zone's file cannot be read or is not a zone file
};

class ZoneDatabase {
 public:
  explicit ZoneDatabase(std::string directory = DefaultZoneDirectory())
      : directory_(std::move(directory)) {}

  const std::string& directory() const { return directory_; }
  bool Available() const;

  // Loads a zone by name. On failure message is a sentence for the user
  // that names the zone and what is wrong.
  ZoneLookup Load(std::string_view name, TimeZone& zone, std::string& message) const;

 private:
  std::string directory_;
};

}  // namespace orbidex::astro
