/*
 * Maps each colour role to a foreground and background taken from the active scheme, and handles
 * the switches for colour and sound. The active scheme is a copy held in the shell, so a change of
 * colourDisplay has no effect on role colours until ApplyColourScheme runs.
 */
#include "ui/colours.h"

namespace orbidex {

namespace {
// The values fill ColourScheme by position, so both schemes depend on the order of its members.
constexpr ColourScheme kColourDisplayScheme{0, 7, 15, 8, 11, 14, 30, 4, 2, 1};
constexpr ColourScheme kMonochromeScheme{0, 7, 14, 8, 14, 14, 30, 7, 7, 7};
}  // namespace

ColourPair RoleColours(const ColourScheme& s, ColourRole role) {
  switch (role) {
    case ColourRole::kNormal: return {s.colourNormal, s.colourBlack};
    case ColourRole::kAttention: return {s.colourHighlight, s.colourAlertBack};
    case ColourRole::kBlinkingAttention: return {s.colourBlink, s.colourAlertBack};
    case ColourRole::kTitle: return {s.colourBright, s.colourTitleBack};
    case ColourRole::kAccent: return {s.colourAccent, s.colourTitleBack};
    case ColourRole::kPage: return {s.colourBlack, s.colourPageBack};
    case ColourRole::kPageEmphasis: return {s.colourBright, s.colourPageBack};
    case ColourRole::kFrame: return {s.colourPageBack, s.colourBlack};
    case ColourRole::kMarker: return {s.colourHighlight, s.colourBlack};
    case ColourRole::kStatusLine: return {s.colourBlack, s.colourNormal};
    // Adding 16 to a foreground asks for its blinking form.
    case ColourRole::kBlinkingStatusLine: return {s.colourBlack + 16, s.colourNormal};
  }
  // Reached only by a value outside the enumeration, which gets the normal colours.
  return {s.colourNormal, s.colourBlack};
}

void SelectColours(Shell& shell, ColourRole role) {
  const ColourPair pair = RoleColours(shell.scheme, role);
  shell.screen().SetColours(pair.foreground, pair.background);
}

void SelectColours(Shell& shell, int foreground, int background) {
  shell.screen().SetColours(foreground, background);
}

void ApplyColourScheme(Shell& shell) {
  shell.scheme = shell.options.colourDisplay ? kColourDisplayScheme : kMonochromeScheme;
  shell.os.display.ShowMonochrome(!shell.options.colourDisplay);
}

// The option must be flipped first, because ApplyColourScheme picks the scheme and palette from
// it.
void ToggleColourDisplay(Shell& shell) {
  shell.options.colourDisplay = !shell.options.colourDisplay;
  ApplyColourScheme(shell);
  shell.state.ColourChanged = true;
}

void ToggleSound(Shell& shell) {
  shell.state.SoundOn = !shell.state.SoundOn;
  shell.state.SoundChanged = true;
}

}  // namespace orbidex
