// One line of text edited in place on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

// Edits a field of `width` cells starting at the cursor. Returns the text
// with trailing blanks removed (empty after ESC); `key` receives the key that
// ended the edit. Insert or overwrite mode (shell.state.FieldInsertMode) outlives
// the call. Typed characters are CP437 bytes from 32 up; one the code page
// cannot hold (KeyNoCharacter) sounds the alarm and the edit goes on.
// Given `cursor`, the edit starts at that position (1-based) instead of the
// field's start, and it receives the position the edit ended at, so that a
// caller reopening the field after a key it refuses goes on where the
// person was typing.
std::string LineFieldEdit(Shell& shell, std::string_view initial, int width, std::string& key,
                          std::size_t* cursor = nullptr);

}  // namespace orbidex
