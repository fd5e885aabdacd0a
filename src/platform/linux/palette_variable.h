// The palette a program of the package shows, handed to the programs it
// starts in the environment: ORBIDEX_PALETTE is "monochrome" or "colour".
// The shell sets it whenever its palette changes (F9 included), so a
// sibling opens in what the shell shows, and the shell a sibling starts
// again opens in what the sibling showed.
#pragma once

#include <optional>

namespace orbidex {

inline constexpr const char* kPaletteVariable = "ORBIDEX_PALETTE";

// Sets the variable for every program started from now on.
void HandOnPalette(bool monochrome);
// The variable as this program found it; nothing when unset or unknown.
std::optional<bool> HandedOnPalette();

}  // namespace orbidex
