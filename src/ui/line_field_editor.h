// One line of text edited in place on the screen.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Edits a field of `width` cells starting at the cursor. Returns the text
// with trailing blanks removed (empty after ESC); `key` receives the key that
// ended the edit. Insert or overwrite mode (shell.state.FieldInsertMode) outlives
// the call.
std::string LineFieldEdit(Shell& shell, std::string_view initial, int width, std::string& key);

}  // namespace orbidex
