// Case and character rules of DOS names: only ASCII letters fold; other
// bytes (CP437 or UTF-8) compare as they are. Header only, so the sibling
// programs' file-format library can use the same rules without the rest of
// the platform layer.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbidex {

constexpr char DosUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char DosLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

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

// The punctuation DOS allows in a file name besides ASCII letters and digits.
// Bytes from 128 up are left out: on this host they are pieces of UTF-8, so
// a name holding them would read and type differently in each program.
inline constexpr std::string_view kDosNamePunctuation = "_-$~!#%&{}@()'`^";

constexpr bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return kDosNamePunctuation.find(c) != std::string_view::npos;
}

// DOS sends these names to devices whatever the extension; LPT1 is also the
// printer entry in the package directory.
inline constexpr std::array<std::string_view, 12> kDosDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

constexpr bool IsDosDeviceName(std::string_view base) {
  for (const std::string_view device : kDosDeviceNames)
    if (SameDosName(base, device)) return true;
  return false;
}

// A base name every program of the package accepts: 1 to 8 DOS name
// characters, not a device name. What a listing shows, the siblings load.
constexpr bool IsDosBaseName(std::string_view base) {
  if (base.empty() || base.size() > 8 || IsDosDeviceName(base)) return false;
  for (const char c : base)
    if (!IsDosNameChar(c)) return false;
  return true;
}

// An 8.3 name: a base name, then optionally "." and 1 to 3 DOS name
// characters ("SMITH.NAT", "PLANNERS").
constexpr bool IsDos83Name(std::string_view name) {
  const auto dot = name.find('.');
  if (!IsDosBaseName(name.substr(0, dot))) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.empty() || ext.size() > 3) return false;
  for (const char c : ext)
    if (!IsDosNameChar(c)) return false;
  return true;
}

}  // namespace orbidex
