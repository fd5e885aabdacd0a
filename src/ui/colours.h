// The colour scheme and the colour roles every screen selects its colours by.
#pragma once

#include "core/shell.h"

namespace orbidex {

enum class ColourRole {
  kNormal,              // colourNormal on colourBlack
  kAttention,           // colourHighlight on colourAlertBack
  kBlinkingAttention,   // colourBlink on colourAlertBack
  kTitle,               // colourBright on colourTitleBack
  kAccent,              // colourAccent on colourTitleBack
  kPage,                // colourBlack on colourPageBack
  kPageEmphasis,        // colourBright on colourPageBack
  kFrame,               // colourPageBack on colourBlack
  kMarker,              // colourHighlight on colourBlack
  kStatusLine,          // colourBlack on colourNormal
  kBlinkingStatusLine,  // colourBlack + 16 on colourNormal
};

struct ColourPair {
  int foreground;
  int background;
};

ColourPair RoleColours(const ColourScheme& scheme, ColourRole role);
// Selects a role's colours on the console.
void SelectColours(Shell& shell, ColourRole role);
// Selects an explicit pair of scheme entries (the few screens that need one).
void SelectColours(Shell& shell, int foreground, int background);

// Sets the ten scheme entries from colourDisplay and tells the display
// which palette it shows; repaints nothing.
void ApplyColourScheme(Shell& shell);

// The key-trap handlers of F9 and F10.
void ToggleColourDisplay(Shell& shell);
void ToggleSound(Shell& shell);

}  // namespace orbidex
