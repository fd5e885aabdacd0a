#include "siblings/common/plain_letters.h"

namespace orbidex::siblings {

std::string_view PlainLetter(unsigned char code) {
  // Code page 437 letters 128 to 167 without their accents; "ae" and "AE"
  // for the ligatures.
  static constexpr std::string_view kPlain[40] = {
      "C", "u", "e", "a",  "a",  "a", "a", "c", "e", "e", "e", "i", "i", "i",
      "A", "A", "E", "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "c",
      "L", "Y", "P", "f",  "a",  "i", "o", "u", "n", "N", "a", "o"};
  if (code >= 128 && code <= 167) return kPlain[code - 128];
  if (code == 225) return "ss";
  return {};
}

}  // namespace orbidex::siblings
