/*
 * Strips the shell's mark, and the blanks before it, from a command tail; blanks after it stay.
 */
#include "siblings/common/sibling_tail.h"

namespace orbidex::siblings {

std::string TailRest(std::string_view tail) {
  const auto start = tail.find_first_not_of(' ');
  if (start != std::string_view::npos && tail[start] == '\xF7')
    return std::string(tail.substr(start + 1));
  return std::string(tail);
}

}  // namespace orbidex::siblings
