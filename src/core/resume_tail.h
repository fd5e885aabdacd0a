// The tail the shell and its siblings hand each other on the command line.
// A tail that begins with the resume mark (blanks before it aside) comes from
// the package: the shell reads a menu and item to reopen from it ("≈1.4"), a
// sibling takes the rest as its argument ("≈SMITH   ", "≈").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbidex {

inline constexpr char kResumeMark = '\xF7';  // "≈" in the code page

// The tail that reopens the shell at a menu and item: the mark, the menu
// digit, "." and the item digit.
std::string ResumeTail(std::int16_t menu, std::int16_t item);

// The tail that hands a sibling its argument: the mark and rest, unchanged.
std::string SiblingTail(std::string_view rest);

// What a tail asks the shell for: a fresh start, or a resume at a menu and
// item.
struct ResumeRequest {
  bool resume = false;
  std::int16_t menu = 0;
  std::int16_t item = 0;
};

// After leading blanks, a first byte kResumeMark makes the tail a resume;
// the byte after the mark is the menu digit and the last byte the item digit
// (any other character counts as 0).
ResumeRequest ParseResumeTail(std::string_view tail);

// The tail after its mark; blanks before the mark are ignored, and a tail
// without the mark is taken whole, so the siblings can also be started by
// hand with a plain base name.
std::string TailRest(std::string_view tail);

// A program's tail from its arguments, joined with single blanks. A UTF-8
// "≈" typed by a person counts as the mark.
std::string TailFromArguments(int argc, const char* const* argv);

}  // namespace orbidex
