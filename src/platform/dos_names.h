// Case rules of DOS names: only ASCII letters fold; other bytes (CP437 or
// UTF-8) compare as they are.
#pragma once

#include <string>
#include <string_view>

namespace orbidex {

constexpr char DosUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char DosLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string DosUpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = DosUpper(c);
  return out;
}

constexpr bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  return true;
}

// The last component of a DOS name ("C:\ORBIDEX\PLANNERS" gives "PLANNERS").
constexpr std::string_view LastDosComponent(std::string_view dosName) {
  const auto cut = dosName.find_last_of("\\/:");
  return cut == std::string_view::npos ? dosName : dosName.substr(cut + 1);
}

}  // namespace orbidex
