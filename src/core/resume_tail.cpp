#include "core/resume_tail.h"

#include "platform/text.h"

namespace orbidex {

namespace {

char Digit(std::int16_t value) { return static_cast<char>('0' + value); }

// Where the text after the mark starts; npos for a tail without the mark.
std::size_t AfterMark(std::string_view tail) {
  const auto start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos || tail[start] != kResumeMark) return std::string_view::npos;
  return start + 1;
}

}  // namespace

std::string ResumeTail(std::int16_t menu, std::int16_t item) {
  return {kResumeMark, Digit(menu), '.', Digit(item)};
}

std::string SiblingTail(std::string_view rest) { return kResumeMark + std::string(rest); }

ResumeRequest ParseResumeTail(std::string_view tail) {
  const auto after = AfterMark(tail);
  if (after == std::string_view::npos) return {};
  ResumeRequest request;
  request.resume = true;
  request.menu = after < tail.size() ? static_cast<std::int16_t>(DigitValue(tail[after])) : 0;
  request.item = static_cast<std::int16_t>(DigitValue(tail.back()));
  return request;
}

std::string TailRest(std::string_view tail) {
  const auto after = AfterMark(tail);
  return std::string(after == std::string_view::npos ? tail : tail.substr(after));
}

std::string TailFromArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // A person typing the tail writes "≈" in UTF-8; the siblings pass the
  // code page's byte.
  const std::string_view typed = "\xE2\x89\x88";
  for (std::size_t p = tail.find(typed); p != std::string::npos; p = tail.find(typed, p + 1))
    tail.replace(p, typed.size(), 1, kResumeMark);
  return tail;
}

}  // namespace orbidex
