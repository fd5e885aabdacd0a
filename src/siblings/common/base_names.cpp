/*
 * Checks and normalises the names that per-person files are built from.
 */
#include "siblings/common/base_names.h"

#include "astro/natal_file/text_fields.h"
#include "platform/dos_names.h"
#include "platform/text.h"
#include "ui/texts.h"

namespace orbidex::siblings {

std::string BaseNameProblem(std::string_view name) {
  if (name.empty()) return "give 1 to 8 characters";
  // Tested before the length, so "SMITH.NAT", nine characters long, is told about the extension
  // rather than its size.
  if (name.find('.') != std::string_view::npos) return "no extension: .NAT is added";
  if (name.size() > 8) return "at most 8 characters";
  for (const char c : name)
    if (!IsDosNameChar(c))
      return "letters, digits and " + std::string(kDosNamePunctuation) + " only";
  if (IsDosDeviceName(name)) return UpperCase(name) + " is a device, not a file";
  return "";
}

// Blanks inside the name stay: " smith " becomes "SMITH".
std::string CanonicalBaseName(std::string_view name) { return UpperCase(TrimBlanks(name)); }

}  // namespace orbidex::siblings
