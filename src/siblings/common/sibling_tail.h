// What the shell hands a sibling program on its command line.
#pragma once

#include <string>
#include <string_view>

namespace orbidex::siblings {

// The tail after its leading byte 247 ("≈"); blanks before the mark are
// ignored, and a tail without the mark is taken whole, so the programs can
// also be started by hand with a plain base name.
std::string TailRest(std::string_view tail);

}  // namespace orbidex::siblings
