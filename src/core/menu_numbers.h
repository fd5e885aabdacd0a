// The menus by number, as ShellState::CurrentMenu and a resume tail carry
// them. A submenu's number is the main-menu item that opens it, so ESC goes
// back to that item.
#pragma once

#include <cstdint>

namespace orbidex {

inline constexpr std::int16_t kMainMenu = 0;
inline constexpr std::int16_t kPrepareMenu = 1;  // "Prepare a personal planner"
inline constexpr std::int16_t kOtherMenu = 4;    // "Other functions"
inline constexpr std::int16_t kHelpMenu = 6;     // "Help and license information"

}  // namespace orbidex
