/*
 * Passes the palette choice through the process environment and reads it back by exact match, so
 * any other spelling counts as no choice.
 */
#include "platform/linux/palette_variable.h"

#include <cstdlib>
#include <string_view>

namespace orbidex {

namespace {
constexpr std::string_view kMonochrome = "monochrome";
constexpr std::string_view kColour = "colour";
}  // namespace

void HandOnPalette(bool monochrome) {
  // Both views cover whole literals, so data() ends in the null setenv needs.
  setenv(kPaletteVariable, (monochrome ? kMonochrome : kColour).data(), 1);
}

std::optional<bool> HandedOnPalette() {
  const char* value = std::getenv(kPaletteVariable);
  if (value == nullptr) return std::nullopt;
  if (value == kMonochrome) return true;
  if (value == kColour) return false;
  return std::nullopt;
}

}  // namespace orbidex
