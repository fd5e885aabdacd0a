// The codes of the package softfonts: where the planner fonts put the body,
// sign and aspect glyphs (in place of code page 437 letters the pages never
// print), and which codes each font carries.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace orbidex {

// Bodies as the natal file orders them, 0 (Sun) to 9 (Pluto); signs 1
// (Aries) to 12 (Pisces); aspects 0 (conjunction), sextile, square, trine,
// 4 (opposition).
inline constexpr int kFirstBodyGlyph = 168;
inline constexpr int kBodyGlyphs = 10;
inline constexpr int kFirstSignGlyph = 224;
inline constexpr int kSignGlyphs = 12;
inline constexpr int kFirstAspectGlyph = 236;
inline constexpr int kAspectGlyphs = 5;
// The Moon's quarters 0 (new), first quarter, full, 3 (last quarter), and
// the Moon's north node, after the aspects.
inline constexpr int kFirstPhaseGlyph = kFirstAspectGlyph + kAspectGlyphs;
inline constexpr int kPhaseGlyphs = 4;
inline constexpr int kNodeGlyph = kFirstPhaseGlyph + kPhaseGlyphs;
// Code page 437's box characters, which the pages draw with.
inline constexpr int kFirstBoxCode = 179;
inline constexpr int kLastBoxCode = 218;
// Code page 437's "≈", in every planner font, and "°", which the chart
// pages write in the booklet font.
inline constexpr int kApproximateCode = 247;
inline constexpr int kDegreeCode = 248;

constexpr char BodyGlyph(int body) { return static_cast<char>(kFirstBodyGlyph + body); }
constexpr char SignGlyph(int sign) { return static_cast<char>(kFirstSignGlyph + sign - 1); }
constexpr char AspectGlyph(int aspect) { return static_cast<char>(kFirstAspectGlyph + aspect); }
constexpr char PhaseGlyph(int quarter) { return static_cast<char>(kFirstPhaseGlyph + quarter); }

struct CodeRange {
  int first;
  int last;
};

// What the planner pages print: ASCII, the body glyphs, the box characters,
// the sign glyphs followed by the aspect, phase and node glyphs, and "≈".
inline constexpr std::array<CodeRange, 5> kPlannerCodes = {{
    {32, 126},
    {kFirstBodyGlyph, kFirstBodyGlyph + kBodyGlyphs - 1},
    {kFirstBoxCode, kLastBoxCode},
    {kFirstSignGlyph, kNodeGlyph},
    {kApproximateCode, kApproximateCode},
}};
static_assert(kFirstSignGlyph + kSignGlyphs == kFirstAspectGlyph);
static_assert(kNodeGlyph < kApproximateCode);

// The codes each package softfont carries, by its file name; empty for
// another name. The booklet font also sets the chart pages, which write
// degrees; the documentation font carries all of code page 437 above the
// controls, so that any help text written in it prints.
std::span<const CodeRange> SoftfontCodes(std::string_view fontFile);

// Whether a code may stand on a planner page: every planner font has it.
bool IsPlannerCode(unsigned char code);

}  // namespace orbidex
