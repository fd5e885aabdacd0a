// Build tool: ATLAS.DAT, the package's offline atlas, from Debian's GeoNames
// city database (libgeonames, the cities of 15 000 people and more, with
// their time zones). Names are written in code page 437; a letter it has
// not is written as its ASCII look-alike (platform/look_alikes.h).
#include <geonames.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "platform/look_alikes.h"
#include "siblings/rezazeva/atlas.h"

namespace {

// The accented letters of code page 437 stand for themselves; other
// letters are written as their look-alikes ("ł" -> "l", "ş" -> "s"), and
// what has none is left out rather than shown as "?".
std::string Cp437Name(const char* utf8) {
  if (!utf8) return {};
  const std::string_view text(utf8);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = orbidex::DecodeUtf8(text, i);
    const int code = orbidex::Cp437FromCodePoint(cp);
    if (code >= 0 && (code < 0x80 || code <= 0xA5 || code == 0xE1))
      out += static_cast<char>(code < 0x20 ? ' ' : code);
    else
      out += orbidex::PlainLookAlike(cp);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ATLAS.DAT\n", argv[0]);
    return 2;
  }
  const gint count = geonames_get_n_cities();
  std::string bytes = std::string(orbidex::rezazeva::kAtlasMark) + "\r\n";
  int written = 0;
  for (gint i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (!city) continue;
    orbidex::rezazeva::AtlasTown town;
    town.name = Cp437Name(geonames_city_get_name(city));
    town.region = Cp437Name(geonames_city_get_state(city));
    town.country = Cp437Name(geonames_city_get_country(city));
    town.countryCode = Cp437Name(geonames_city_get_country_code(city));
    town.latitude = geonames_city_get_latitude(city);
    town.longitude = geonames_city_get_longitude(city);
    town.population = geonames_city_get_population(city);
    const char* zone = geonames_city_get_timezone(city);
    town.zone = zone ? zone : "";
    geonames_city_free(city);
    if (town.name.empty()) continue;
    bytes += orbidex::rezazeva::AtlasLine(town) + "\r\n";
    ++written;
  }
  if (written == 0) {
    std::fprintf(stderr, "%s: the GeoNames database holds no cities\n", argv[0]);
    return 1;
  }
  const std::string temporary = std::string(argv[1]) + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
