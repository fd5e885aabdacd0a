#include <algorithm>
#include <array>
#include <cctype>

#include "platform/text.h"
#include "public_holidays/public_holidays.h"

namespace orbidex::public_holidays {

namespace {

// Languages whose holiday names code page 437 cannot write.
constexpr std::array<std::string_view, 16> kOtherScripts = {
    "ar", "be", "bg", "bn", "el", "fa", "he", "ja", "kk", "ko", "ru", "si", "sr", "uk", "zh", "th"};

// Lower-case letters and digits, one blank between words.
std::string Key(std::string_view text) {
  std::string key;
  bool gap = false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      gap = !key.empty();
      continue;
    }
    if (gap) key += ' ';
    gap = false;
    key += static_cast<char>(std::tolower(c));
  }
  return key;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool HoldsWords(const std::string& text, const std::string& words) {
  if (words.empty()) return false;
  const std::string padded = " " + text + " ";
  return padded.find(" " + words + " ") != std::string::npos;
}

// 0 the subdivision's name is the region's, 1 its name or description
// holds the region's words, 2 neither.
int SubdivisionMatch(const RegionEntry& entry, const std::string& region) {
  const std::size_t comma = entry.name.find(", ");
  const std::string subdivision =
      Key(comma == std::string::npos ? std::string_view()
                                     : std::string_view(entry.name).substr(comma + 2));
  if (!region.empty() && subdivision == region) return 0;
  if (HoldsWords(subdivision, region) || HoldsWords(Key(entry.description), region)) return 1;
  return 2;
}

// 0 English, 1 another language in Latin letters, 2 one the planner
// cannot write.
int LanguageRank(const RegionEntry& entry) {
  const std::string language = Key(entry.language);
  if (language.substr(0, 2) == "en") return 0;
  if (language.find("latin") != std::string::npos) return 1;
  for (const std::string_view other : kOtherScripts)
    if (language.substr(0, 2) == other) return 2;
  return 1;
}

}  // namespace

std::string ChooseRegion(const std::vector<RegionEntry>& regions, std::string_view countryCode,
                         std::string_view region) {
  const std::string country = Upper(TrimBlanks(countryCode));
  const std::string regionKey = Key(region);
  if (country.size() != 2) return {};
  const RegionEntry* best = nullptr;
  int bestRank = 0;
  for (const RegionEntry& entry : regions) {
    const std::string code = Upper(entry.countryCode);
    // Name days, religious calendars and the like are files of their own.
    if (code.substr(0, 2) != country || std::count(entry.code.begin(), entry.code.end(), '_') != 1)
      continue;
    const bool subdivision = code.size() > 2;
    const int match = subdivision ? SubdivisionMatch(entry, regionKey) : 1;
    const int language = LanguageRank(entry);
    if ((subdivision && match == 2) || language == 2) continue;
    // A subdivision named exactly beats one named in part, which beats the
    // country's own region.
    const int rank = (subdivision ? match : 2) * 2 + language;
    if (!best || rank < bestRank) {
      best = &entry;
      bestRank = rank;
    }
  }
  return best ? best->code : std::string();
}

std::string RegionOfPlace(std::string_view countryCode, std::string_view region) {
  return ChooseRegion(Regions(), countryCode, region);
}

}  // namespace orbidex::public_holidays
