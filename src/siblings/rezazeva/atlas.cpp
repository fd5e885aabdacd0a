/*
 * Reads and writes the lines of the atlas file and searches the towns in it. ReadAtlas stores each
 * town's search keys when it loads, so FindTowns can rank the towns by comparing ready strings
 * with the key of the typed text. towns and keys run in parallel, and alternateKeys refers to
 * towns by index, so none of them may be reordered or shortened alone. FindTowns returns pointers
 * into the atlas, which hold only while its towns stay in place. RegionTellsApart and PlaceTextOf
 * serve to word the place once a town is picked.
 */
#include "siblings/rezazeva/atlas.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "astro/natal_file/text_fields.h"
#include "astro/time_zone.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "siblings/common/file_texts.h"

namespace orbidex::rezazeva {

namespace {

constexpr char kSeparator = '\t';
// An atlas of before holds eight fields; the ninth, the alternate names, is
// optional.
constexpr std::size_t kFieldCount = 8;
constexpr char kAlternateSeparator = ';';
// Far more than any town has; the rest are passed over.
constexpr std::size_t kMaxAlternates = 64;
// Far more than the database holds; a file beyond it is cut there.
constexpr std::size_t kMaxTowns = 500000;

// A field as the file can hold it: no separators, no line ends.
std::string Field(std::string_view text) {
  std::string out(TrimBlanks(text));
  // A tab or line end inside a name becomes a blank; left in, it would split the field or the line
  // when the file is read back.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

// Empty fields count, at the end too: a line ending in a tab has one more, empty field, and an
// empty line has one. The views point into line, which must outlive them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find(kSeparator);
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool Population(std::string_view text, std::uint32_t& value) {
  // Nine digits at most: 999,999,999 fits in 32 bits, so the sum below cannot overflow. On false,
  // value is left alone.
  if (text.empty() || text.size() > 9) return false;
  std::uint32_t v = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = v;
  return true;
}

// Sets every member of town on success, so that ReadAtlas can use one object for all lines. On
// false, town may be half filled and must not be used.
bool TownOfLine(std::string_view line, AtlasTown& town) {
  const std::vector<std::string_view> f = Split(line);
  if (f.size() != kFieldCount && f.size() != kFieldCount + 1) return false;
  town.name = std::string(TrimBlanks(f[0]));
  town.region = std::string(TrimBlanks(f[1]));
  town.country = std::string(TrimBlanks(f[2]));
  town.countryCode = std::string(TrimBlanks(f[3]));
  // The ranges are tested as "not within" rather than "beyond", because a NaN fails every
  // comparison and is refused this way.
  if (town.name.empty() || !astro::ParseNumber(f[4], town.latitude) ||
      !astro::ParseNumber(f[5], town.longitude) || !(std::fabs(town.latitude) <= 90) ||
      !(std::fabs(town.longitude) <= 180) || !Population(f[6], town.population))
    return false;
  // A zone the database could not have is left out; the place still serves.
  town.zone = std::string(f[7]);
  if (!astro::IsZoneName(town.zone)) town.zone.clear();
  town.alternates.clear();
  if (f.size() > kFieldCount) {
    std::string_view rest = f[kFieldCount];
    // The limit counts names kept; empty ones between two separators are skipped without using it
    // up.
    while (!rest.empty() && town.alternates.size() < kMaxAlternates) {
      const std::size_t end = rest.find(kAlternateSeparator);
      const std::string_view alternate = TrimBlanks(rest.substr(0, end));
      if (!alternate.empty()) town.alternates.emplace_back(alternate);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view key) {
  std::vector<std::string_view> words;
  while (!key.empty()) {
    const std::size_t blank = key.find(' ');
    words.push_back(key.substr(0, blank));
    if (blank == std::string_view::npos) break;
    key.remove_prefix(blank + 1);
  }
  return words;
}

// "usa" for "united states of america", "uae", "drc": the small words are
// left out as people leave them out.
std::string Initials(std::string_view key) {
  std::string out;
  for (const std::string_view word : Words(key))
    if (!word.empty() && word != "of" && word != "the" && word != "and") out += word.front();
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether each word after the comma names the town's region or country:
// the start of one of their words, the country code, or the initials.
bool Narrows(const AtlasTown& town, const std::vector<std::string_view>& qualifier) {
  // Every word has to match something, though not the same thing: in "texas usa" the first begins
  // the region and the second is the country's initials. "uk" passes as the initials of "united
  // kingdom", where the code would be "gb".
  const std::string region = SearchKey(town.region);
  const std::string country = SearchKey(town.country);
  const std::string code = SearchKey(town.countryCode);
  for (const std::string_view w : qualifier) {
    bool named = w == code || (w.size() >= 2 && (w == Initials(country) || w == Initials(region)));
    for (const std::string& key : {region, country})
      for (const std::string_view word : Words(key)) named = named || StartsWith(word, w);
    if (!named) return false;
  }
  return true;
}

// "st petersburg" -> "saint petersburg", "ste foy" -> "sainte foy": the
// atlas spells a saint both ways, and so do people.
std::string SaintsSpelledOut(const std::string& key) {
  std::string out;
  // Whole words only, so "stoke" keeps its spelling.
  for (const std::string_view word : Words(key)) {
    if (!out.empty()) out += ' ';
    out += word == "st" ? "saint" : word == "ste" ? "sainte" : word;
  }
  return out;
}

}  // namespace

std::string AtlasLine(const AtlasTown& town) {
  std::string line;
  // The order here is the one TownOfLine reads by position; the two have to change together.
  for (const std::string& field :
       {Field(town.name), Field(town.region), Field(town.country), Field(town.countryCode),
        astro::FormatFixed(town.latitude, 5), astro::FormatFixed(town.longitude, 5),
        std::to_string(town.population), Field(town.zone)}) {
    // The name comes first, and TownOfLine demands one, so a line with text in it is due a
    // separator.
    if (!line.empty()) line += kSeparator;
    line += field;
  }
  std::string alternates;
  for (const std::string& name : town.alternates) {
    std::string alternate = Field(name);
    // A semicolon inside a name would make two names of it when the line is read back.
    std::replace(alternate.begin(), alternate.end(), kAlternateSeparator, ' ');
    if (alternate.empty()) continue;
    if (!alternates.empty()) alternates += kAlternateSeparator;
    alternates += alternate;
  }
  // Without alternates the ninth field is left out altogether, and the line keeps the eight fields
  // that TownOfLine also accepts.
  if (!alternates.empty()) line += kSeparator + alternates;
  return line;
}

bool ReadAtlas(std::string_view bytes, Atlas& atlas, std::string& error) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.empty() || TrimBlanks(lines.front()) != kAtlasMark) {
    error = "is not an atlas file";
    return false;
  }
  // Everything is gathered in a local atlas and moved over at the end, so a false return leaves
  // the caller's atlas untouched.
  Atlas read;
  AtlasTown town;
  for (std::size_t i = 1; i < lines.size() && read.towns.size() < kMaxTowns; ++i) {
    if (!TownOfLine(lines[i], town)) continue;
    read.keys.push_back(SearchKey(town.name));
    for (const std::string& alternate : town.alternates) {
      std::string key = SearchKey(alternate);
      // An alternate whose key equals the town's own would find nothing new. The index stored is
      // the one the town gets from the push_back below, so this must come before it.
      if (!key.empty() && key != read.keys.back())
        read.alternateKeys.emplace_back(std::move(key), read.towns.size());
    }
    // The moved-from town is used again for the next line, which works because TownOfLine assigns
    // each member anew.
    read.towns.push_back(std::move(town));
  }
  if (read.towns.empty()) {
    error = "holds no towns";
    return false;
  }
  atlas = std::move(read);
  return true;
}

bool LoadAtlas(const DosFiles& files, Atlas& atlas, std::string& message) {
  std::string bytes;
  std::string error;
  // Each error brings its own joint to the file name, a colon or a blank, as in "ATLAS.DAT holds
  // no towns. Type latitude, longitude and zone."
  if (const int rc = siblings::ReadWholeFile(files, kAtlasFile, bytes, siblings::kAtlasFileLimit))
    error = ": " + siblings::ErrorText(rc);
  else if (ReadAtlas(bytes, atlas, error))
    return true;
  else
    error = " " + error;
  message = std::string(kAtlasFile) + error + ". Type latitude, longitude and zone.";
  return false;
}

std::string SearchKey(std::string_view cp437) {
  std::string key;
  // A blank that is owed but not yet written. It is paid when the next letter comes, so a run of
  // signs gives one blank and signs at the end give none: "St. Louis" becomes "st louis" before
  // the saints are spelled out.
  bool gap = false;
  for (const char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    std::string_view letters;
    char single = 0;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      single = ch;
    else if (c >= 'A' && c <= 'Z')
      single = static_cast<char>(c - 'A' + 'a');
    else if (c == '\'' || c == '`')
      continue;  // "Xi'an" is found as "xian"
    else
      letters = Cp437PlainSpelling(c);
    if (single == 0 && letters.empty()) {
      // While key is empty no blank is owed, so leading signs leave no blank at the front.
      gap = !key.empty();
      continue;
    }
    if (gap) key += ' ';
    gap = false;
    if (single != 0) {
      key += single;
    } else {
      // The plain spelling may have more than one letter, and its capitals are lowered like those
      // of ordinary letters.
      for (const char l : letters)
        key += l >= 'A' && l <= 'Z' ? static_cast<char>(l - 'A' + 'a') : l;
    }
  }
  return SaintsSpelledOut(key);
}

std::vector<const AtlasTown*> FindTowns(const Atlas& atlas, std::string_view typed,
                                        std::size_t limit) {
  const std::size_t comma = typed.find(',');
  const std::string name = SearchKey(typed.substr(0, comma));
  const std::string after =
      comma == std::string_view::npos ? std::string() : SearchKey(typed.substr(comma + 1));
  // An empty name, as from ", Canada", would be a prefix of every key and match the whole atlas.
  if (name.empty()) return {};
  // The blank in front ties the match to the start of a later word: "york" finds "new york" but
  // not "newyork".
  const std::string wordStart = " " + name;

  struct Match {
    int tier;
    std::size_t index;
  };
  // Own names rank 0, 2, 4 by how they match, alternate names one after.
  const auto tierOf = [&](const std::string& key) {
    // For "york" the key "york" gives 0, "yorkshire" 2 and "new york" 4; -1 means no match.
    return key == name                                ? 0
           : StartsWith(key, name)                    ? 2
           : key.find(wordStart) != std::string::npos ? 4
                                                      : -1;
  };
  std::vector<int> tiers(atlas.towns.size(), -1);
  // Both sizes are tested, so an atlas whose keys fall short of its towns is not read past its
  // end.
  for (std::size_t i = 0; i < atlas.keys.size() && i < atlas.towns.size(); ++i)
    tiers[i] = tierOf(atlas.keys[i]);
  for (const auto& [key, index] : atlas.alternateKeys) {
    if (index >= tiers.size()) continue;
    const int tier = tierOf(key);
    // The best match of a town wins, and each town is listed once. An own name at 4 gives way to
    // an alternate that matches exactly, at 0 + 1 = 1, but an own name at 0 cannot be beaten.
    if (tier >= 0 && (tiers[index] < 0 || tier + 1 < tiers[index])) tiers[index] = tier + 1;
  }
  std::vector<Match> matches;
  for (std::size_t i = 0; i < tiers.size(); ++i)
    if (tiers[i] >= 0) matches.push_back({tiers[i], i});
  const std::vector<std::string_view> qualifier = Words(after);
  if (!qualifier.empty()) {
    std::vector<Match> narrowed;
    for (const Match& m : matches)
      if (Narrows(atlas.towns[m.index], qualifier)) narrowed.push_back(m);
    // A country the atlas spells otherwise does not hide the town.
    if (!narrowed.empty()) matches = std::move(narrowed);
  }
  const auto better = [&](const Match& a, const Match& b) {
    const AtlasTown& x = atlas.towns[a.index];
    const AtlasTown& y = atlas.towns[b.index];
    // The populations are swapped between the two sides, which puts the bigger town first. The
    // index at the end leaves no ties, so the order is fixed although partial_sort is not stable.
    return std::tie(a.tier, y.population, x.name, a.index) <
           std::tie(b.tier, x.population, y.name, b.index);
  };
  // Only the part to be shown is sorted, which spares ordering thousands of matches for a short
  // list.
  const std::size_t shown = std::min(limit, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(shown),
                    matches.end(), better);
  std::vector<const AtlasTown*> towns;
  for (std::size_t i = 0; i < shown; ++i) towns.push_back(&atlas.towns[matches[i].index]);
  return towns;
}

bool RegionTellsApart(const Atlas& atlas, const AtlasTown& town) {
  // A region named like the town would merely repeat its name.
  if (town.region.empty() || town.region == town.name) return false;
  const std::string key = SearchKey(town.name);
  for (std::size_t i = 0; i < atlas.towns.size() && i < atlas.keys.size(); ++i) {
    const AtlasTown& other = atlas.towns[i];
    // The town does not match itself, since its region equals its own. Names are compared by key,
    // so accents and capitals make no difference.
    if (other.countryCode == town.countryCode && other.region != town.region &&
        atlas.keys[i] == key)
      return true;
  }
  return false;
}

std::string PlaceTextOf(const AtlasTown& town, bool withRegion, std::size_t width) {
  std::vector<std::string> forms;
  if (withRegion) {
    forms.push_back(town.name + ", " + town.region + ", " + town.country);
    if (!town.countryCode.empty())
      forms.push_back(town.name + ", " + town.region + ", " + town.countryCode);
  }
  forms.push_back(town.name + ", " + town.country);
  if (!town.countryCode.empty()) forms.push_back(town.name + ", " + town.countryCode);
  // The forms stand in order of preference, and the first that fits is taken. "Melbourne,
  // Australia" needs 20 characters, so at width 15 it gives way to "Melbourne, AU" with 13; when
  // none fits, the bare name is cut to the width.
  for (const std::string& form : forms)
    if (form.size() <= width) return form;
  return town.name.substr(0, width);
}

std::string PopulationText(std::uint32_t population) {
  std::string digits = std::to_string(population);
  // Works from the right, so a comma never shifts the digits still to be parted: 8961989 becomes
  // 8961,989 and then 8,961,989. With three digits or fewer nothing is inserted.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace orbidex::rezazeva
