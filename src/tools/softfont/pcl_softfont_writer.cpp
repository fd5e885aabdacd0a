#include "tools/softfont/pcl_softfont_writer.h"

#include <cstdint>

namespace orbidex::softfont {

namespace {

constexpr char kEsc = 27;
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kDescriptorSize = 16;
// A character command longer than this needs continuation blocks.
constexpr std::size_t kLargestCommand = 32767;

void Byte(std::string& out, int value) { out += static_cast<char>(value & 0xFF); }

// Fields are big-endian; signed values in two's complement.
void Word(std::string& out, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  Byte(out, bits >> 8);
  Byte(out, bits);
}

}  // namespace

std::string FontHeaderCommand(const SoftfontHeader& h) {
  std::string d;
  Word(d, static_cast<int>(kHeaderSize));
  Byte(d, 0);  // format: bitmap
  Byte(d, h.fontType);
  Byte(d, 0);  // style MSB
  Byte(d, 0);
  Word(d, h.baseline);
  Word(d, h.cellWidth);
  Word(d, h.cellHeight);
  Byte(d, static_cast<int>(h.orientation));
  Byte(d, 0);  // fixed spacing
  Word(d, h.symbolSet);
  Word(d, h.pitchQuarterDots);
  Word(d, h.heightQuarterDots);
  Word(d, h.xHeightQuarterDots);
  Byte(d, 0);  // width type: normal
  Byte(d, 0);  // style LSB: upright, solid
  Byte(d, 0);  // stroke weight: medium
  Byte(d, 0);  // typeface
  Byte(d, 0);
  Byte(d, 0);  // serif style: sans serif square
  Byte(d, 2);  // quality: letter
  Byte(d, 0);  // placement: on the baseline
  Byte(d, h.underlineDistance);
  Byte(d, h.underlineThickness);
  Word(d, h.textHeightQuarterDots);
  Word(d, h.textWidthQuarterDots);
  Word(d, h.firstCode);
  Word(d, h.lastCode);
  Byte(d, 0);  // pitch extended
  Byte(d, 0);  // height extended
  Word(d, 0);  // cap height: not given
  Word(d, 0);  // font number
  Word(d, 0);
  std::string name(h.name.substr(0, 16));
  name.resize(16, ' ');
  d += name;
  return std::string(1, kEsc) + ")s" + std::to_string(d.size()) + "W" + d;
}

std::string CharacterCommand(int code, Orientation orientation, const GlyphBitmap& glyph,
                             int deltaXQuarterDots) {
  std::string d;
  Byte(d, 4);  // format: bitmap character
  Byte(d, 0);  // no continuation
  Byte(d, 14);
  Byte(d, 1);  // class: uncompressed rows
  Byte(d, static_cast<int>(orientation));
  Byte(d, 0);
  Word(d, glyph.left);
  Word(d, glyph.top);
  Word(d, glyph.width);
  Word(d, glyph.height);
  Word(d, deltaXQuarterDots);
  for (std::uint8_t b : PackedRows(glyph)) d += static_cast<char>(b);
  if (d.size() > kLargestCommand || d.size() < kDescriptorSize) return {};
  return std::string(1, kEsc) + "*c" + std::to_string(code) + "E" + kEsc + "(s" +
         std::to_string(d.size()) + "W" + d;
}

}  // namespace orbidex::softfont
