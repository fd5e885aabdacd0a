// The natal-details form on the screen.
#pragma once

#include <string_view>

#include "astro/zone_database.h"
#include "core/shell.h"

namespace orbidex::rezazeva {

enum class FormOutcome { kSaved, kLeft };

// The whole program after start-up, for the text after the tail's "≈": an
// existing person's base name opens that natal file, blanks ask for a new
// person, and another name starts a new person of that base name. Saved
// once BASE.NAT has been computed and written; Left after ESC, with no file
// touched. The time zone fields are looked up in zones; F2 in a place field
// lists the towns of the atlas ATLAS.DAT in the current directory.
FormOutcome NatalDetailsForm(Shell& shell, std::string_view tailRest,
                             const astro::ZoneDatabase& zones);

}  // namespace orbidex::rezazeva
