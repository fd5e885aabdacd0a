// Build tool: ATLAS.DAT, the package's offline atlas, from Debian's GeoNames
// city database (libgeonames, the cities of 15 000 people and more, with
// their time zones) and the towns' names in other languages that the
// database's message catalogues hold (libgeonames-common). Names are written
// in code page 437; a letter it has not is written as its ASCII look-alike
// (platform/look_alikes.h).
#include <geonames.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// The message catalogues map a town's GeoNames id to its name in one
// language.
constexpr const char* kCatalogues = "/usr/share/locale";
constexpr const char* kCatalogue = "LC_MESSAGES/geonames.mo";

std::uint32_t Word(const std::string& bytes, std::size_t at, bool swapped) {
  if (at + 4 > bytes.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    v |= static_cast<std::uint32_t>(b) << (swapped ? 8 * (3 - i) : 8 * i);
  }
  return v;
}

// The id -> name pairs of one compiled catalogue; none from a damaged one.
std::map<std::string, std::string> ReadCatalogue(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> pairs;
  const std::uint32_t magic = Word(bytes, 0, false);
  if (magic != 0x950412deU && magic != 0xde120495U) return pairs;
  const bool swapped = magic == 0xde120495U;
  const std::uint32_t count = Word(bytes, 8, swapped);
  const std::size_t ids = Word(bytes, 12, swapped);
  const std::size_t names = Word(bytes, 16, swapped);
  const auto text = [&](std::size_t table, std::uint32_t i, std::string& out) {
    const std::size_t at = table + 8 * static_cast<std::size_t>(i);
    const std::size_t length = Word(bytes, at, swapped);
    const std::size_t offset = Word(bytes, at + 4, swapped);
    if (at + 8 > bytes.size() || offset > bytes.size() || length > bytes.size() - offset)
      return false;
    out.assign(bytes, offset, length);
    return true;
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string id;
    std::string name;
    if (!text(ids, i, id) || !text(names, i, name)) break;
    if (!id.empty()) pairs.emplace(std::move(id), std::move(name));
  }
  return pairs;
}

// Latin letters only (with their accents): a name in another script has no
// spelling a person could type on the form.
bool InLatinLetters(const std::string& utf8) {
  std::size_t i = 0;
  bool letter = false;
  while (i < utf8.size()) {
    const char32_t cp = orbidex::DecodeUtf8(utf8, i);
    if (cp < 0x20 || (cp > 0x24F && (cp < 0x1E00 || cp > 0x1EFF))) return false;
    letter = letter || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp >= 0xC0;
  }
  return letter;
}

// Every catalogue's Latin-letter names by town id, the languages in the
// order of their directory names so that the atlas is the same every build.
std::map<std::string, std::vector<std::string>> AlternateNames() {
  std::vector<std::filesystem::path> catalogues;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kCatalogues, error)) {
    const std::filesystem::path path = entry.path() / kCatalogue;
    if (std::filesystem::is_regular_file(path, error)) catalogues.push_back(path);
  }
  std::sort(catalogues.begin(), catalogues.end());
  std::map<std::string, std::vector<std::string>> names;
  for (const std::filesystem::path& path : catalogues)
    for (auto& [id, name] : ReadCatalogue(path))
      if (InLatinLetters(name)) names[id].push_back(Cp437Name(name.c_str()));
  return names;
}

// A town's other names, each spelling once, none the town's own.
std::vector<std::string> AlternatesOf(const orbidex::rezazeva::AtlasTown& town,
                                      const std::vector<std::string>& names) {
  std::set<std::string> seen = {orbidex::rezazeva::SearchKey(town.name)};
  std::vector<std::string> out;
  for (const std::string& name : names) {
    const std::string key = orbidex::rezazeva::SearchKey(name);
    if (!key.empty() && seen.insert(key).second) out.push_back(name);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ATLAS.DAT\n", argv[0]);
    return 2;
  }
  const std::map<std::string, std::vector<std::string>> alternates = AlternateNames();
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
    // A city is a GVariant whose first child is its GeoNames id.
    const gchar* id = nullptr;
    g_variant_get_child(city, 0, "&s", &id);
    if (const auto names = alternates.find(id ? id : ""); names != alternates.end())
      town.alternates = AlternatesOf(town, names->second);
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
