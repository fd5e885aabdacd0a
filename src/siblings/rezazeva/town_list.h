// The atlas's towns for a typed place, listed in a box over the natal form,
// to pick one with the arrows and ENTER.
#pragma once

#include <string_view>
#include <vector>

#include "core/shell.h"
#include "siblings/rezazeva/atlas.h"

namespace orbidex::rezazeva {

inline constexpr int kTownListTop = 5;
inline constexpr int kTownListBottom = 21;

// The picked town, or null after ESC. more says that the atlas has more
// towns for the text than the list holds. The caller redraws what the box
// covered.
const AtlasTown* PickTown(Shell& shell, const std::vector<const AtlasTown*>& towns,
                          std::string_view typed, bool more);

}  // namespace orbidex::rezazeva
