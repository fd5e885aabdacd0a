#include "platform/cp437.h"

namespace orbidex {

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
  // The accented letters 128 to 167, one ASCII letter each; a blank where
  // the byte is a currency sign rather than a letter.
  static constexpr std::string_view kLetters = "CueaaaaceeeiiiAAE  ooouuyOU    faiounNao";
  if (code == 145) return "ae";
  if (code == 146) return "AE";
  if (code == 225) return "ss";
  if (code < 128 || code > 167 || kLetters[code - 128] == ' ') return {};
  return kLetters.substr(code - 128, 1);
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
    const int b = Cp437FromCodePoint(DecodeUtf8(utf8, i));
    out += b < 0 ? unknown : static_cast<char>(b);
  }
  return out;
}

}  // namespace orbidex
