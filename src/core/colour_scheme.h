// The ten colours every screen draws with. Plain data: the roles built on it
// and the F9 toggle are in ui/colours.h.
#pragma once

namespace orbidex {

struct ColourScheme {
  int colourBlack = 0;
  int colourNormal = 7;
  int colourBright = 15;
  int colourDim = 8;
  int colourAccent = 11;
  int colourHighlight = 14;
  int colourBlink = 30;
  int colourAlertBack = 4;
  int colourPageBack = 2;
  int colourTitleBack = 1;
};

}  // namespace orbidex
