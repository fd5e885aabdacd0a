// Which character codes a softfont download defines, read back from the
// file as the printer reads it.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace orbidex::softfont {

// False with a message when the bytes are not a font header followed by
// character commands.
bool DefinedCodes(std::string_view download, std::bitset<256>& codes, std::string& error);

}  // namespace orbidex::softfont
