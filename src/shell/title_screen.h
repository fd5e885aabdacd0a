#pragma once
#include <array>
#include "core/shell.h"
namespace orbidex {

struct ScreenPosition {
  int row;
  int column;
};

// The emblem: a ring of 32 dots round a star of 16, symmetric about column 38.
extern const std::array<ScreenPosition, 48> EmblemDots;

// The product's name block, the maker's notices and the twinkling emblem;
// returns after the user pressed a key.
void TitleScreen(Shell& shell);

}  // namespace orbidex
