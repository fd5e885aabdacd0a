#include "siblings/common/base_names.h"

#include <array>

#include "siblings/astro/text_fields.h"
#include "ui/texts.h"

namespace orbidex::siblings {

namespace {

// The natal file reader accepts exactly these; anything else would make a
// file the other programs refuse.
bool ValidNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("_-$~!#%&{}@()'`^").find(c) != std::string_view::npos;
}

// DOS sends these names to devices whatever the extension; LPT1 is also the
// printer entry in the package directory.
constexpr std::array<std::string_view, 12> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

}  // namespace

std::string BaseNameProblem(std::string_view name) {
  if (name.empty()) return "give 1 to 8 characters";
  if (name.find('.') != std::string_view::npos) return "no extension: .NAT is added";
  if (name.size() > 8) return "at most 8 characters";
  for (const char c : name)
    if (!ValidNameChar(c)) return "letters, digits and _-$~!#%&{}@()'`^ only";
  const std::string upper = UpperCase(name);
  for (const std::string_view device : kDeviceNames)
    if (upper == device) return upper + " is a device, not a file";
  return "";
}

std::string CanonicalBaseName(std::string_view name) { return UpperCase(astro::TrimBlanks(name)); }

}  // namespace orbidex::siblings
