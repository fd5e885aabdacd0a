/*
 * Finds a zone's file under one directory and has TimeZone build the zone from its bytes. Load
 * checks the name, the directory, the file, its size and its contents in that order, and the first
 * check that fails decides both the return value and the message. Nothing is kept between calls,
 * so a later Load sees changes on disk.
 */
#include "astro/zone_database.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orbidex::astro {

namespace {

// The largest zone files are a few kilobytes; a bigger file is not one.
constexpr std::uintmax_t kMaxZoneFile = 1 << 20;

}  // namespace

std::string DefaultZoneDirectory() {
  const char* tzdir = std::getenv("TZDIR");
  return tzdir != nullptr && *tzdir != '\0' ? std::string(tzdir)
                                            : std::string(kSystemZoneDirectory);
}

bool ZoneDatabase::Available() const {
  std::error_code ec;
  return std::filesystem::is_directory(directory_, ec);
}

ZoneLookup ZoneDatabase::Load(std::string_view name, TimeZone& zone, std::string& message) const {
  const std::string quoted = "\"" + std::string(name.substr(0, 64)) + "\"";
  // The name must pass before it is joined to the directory, because an absolute path on the right
  // of fs::path's / would replace directory_ altogether.
  if (!IsZoneName(name)) {
    message = quoted + " is not a time zone name (such as Europe/London).";
    return ZoneLookup::kBadName;
  }
  if (!Available()) {
    message = "There is no time zone database at " + directory_ + ".";
    return ZoneLookup::kNoDatabase;
  }
  namespace fs = std::filesystem;
  const fs::path path = fs::path(directory_) / std::string(name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    message = "The time zone database does not know " + quoted + ".";
    return ZoneLookup::kUnknown;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (!ec && size <= kMaxZoneFile && in)
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::string error;
  // Reading through streambuf iterators leaves the stream's state alone, so !in still means that
  // the file did not open. FromFile runs last; if an earlier test fails, error stays empty and the
  // message ends without a reason.
  if (ec || size > kMaxZoneFile || !in || !TimeZone::FromFile(name, bytes, zone, error)) {
    message = "The time zone file of " + quoted + " cannot be used" +
              (error.empty() ? std::string(".") : ": " + error + ".");
    return ZoneLookup::kDamaged;
  }
  return ZoneLookup::kFound;
}

}  // namespace orbidex::astro
