/*
 * Converts text between code page 437 and UTF-8, and to plain characters for output that lacks the
 * other glyphs. Both outward conversions look bytes up in kCp437Glyphs; the way back decodes one
 * code point at a time. Characters with no counterpart become a substitute, so no conversion
 * fails.
 */
#include "platform/cp437.h"

#include "platform/look_alikes.h"

namespace orbidex {

// Writes one to four bytes by the size of the code point: U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string_view Cp437PlainSpelling(unsigned char code) {
  // Code page 437's letters and signs 128 to 167, and its sharp s.
  if ((code >= 128 && code <= 167) || code == 225) return PlainLookAlike(kCp437Glyphs[code]);
  return {};
}

std::string Cp437PlainText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    // Where char is signed, bytes from 128 up are negative; unsigned, they compare rightly and can
    // index the glyph table.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c <= 126)
      out += ch;
    else if (c < 32 || c == 127)
      out += ' ';
    else if (const std::string_view plain = Cp437PlainSpelling(c); !plain.empty())
      out += plain;  // sharp s among them, whose code is a sign glyph in the fonts
    else
      out += '?';
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes that text files use for their layout stay controls.
    if (b == '\r' || b == '\n' || b == '\t' || b == '\f')
      out += c;
    else
      AppendUtf8(out, kCp437Glyphs[b]);
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8, char unknown) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // DecodeUtf8 moves i past what it read, which is what ends this loop.
    const int b = Cp437FromCodePoint(DecodeUtf8(utf8, i));
    out += b < 0 ? unknown : static_cast<char>(b);
  }
  return out;
}

}  // namespace orbidex
