// The menu screen: drawing it in full or in part, and what the keys do.
#pragma once

#include <string>

#include "core/shell.h"

namespace orbidex {

// The maker's notice on row 1 of the menu screen (71 characters).
extern const std::string kMakerNoticeLine;

void DrawMenuScreen(Shell& shell);

enum class MenuKeyResult { kRecognised, kUnrecognised, kQuit };

// Acts on one key of the menu loop (the marker is already erased); ENTER
// runs the selected item through DispatchItem.
MenuKeyResult HandleMenuKey(Shell& shell, const std::string& key);

}  // namespace orbidex
