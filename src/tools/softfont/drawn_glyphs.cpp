#include "tools/softfont/drawn_glyphs.h"

#include <algorithm>
#include <array>
#include <span>

namespace orbidex::softfont {

namespace {

// The four arms of a box character: 0 none, 1 single line, 2 double line.
struct Arms {
  int up, down, left, right;
};

// Codes 179 to 218 in order.
constexpr std::array<Arms, 40> kBoxArms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0},  // │ ┤ ╡ ╢
    {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},  // ╖ ╕ ╣ ║
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // ╗ ╝ ╜ ╛
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},  // ┐ └ ┴ ┬
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // ├ ─ ┼ ╞
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // ╟ ╚ ╔ ╩
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},  // ╦ ╠ ═ ╬
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},  // ╧ ╨ ╤ ╥
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // ╙ ╘ ╒ ╓
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // ╫ ╪ ┘ ┌
}};

void Fill(GlyphBitmap& g, int row0, int row1, int column0, int column1) {
  for (int r = std::max(row0, 0); r <= std::min(row1, g.height - 1); ++r)
    for (int c = std::max(column0, 0); c <= std::min(column1, g.width - 1); ++c) g.Set(r, c);
}

// One stroke centred on a line: the dots from centre - before to centre + after.
struct Stroke {
  int before, after;
};

// Where a left or up arm's line ends near the middle of the cell, given the
// two arms across it and whether the arm goes on past the middle. "on" is
// the side of the middle the line runs on: -1 the first and +1 the second
// line of a double arm, 0 a single line.
int ArmEnd(int on, int crossBefore, int crossAfter, bool opposite, int middle, int offset) {
  const bool crossDouble = crossBefore == 2 || crossAfter == 2;
  if (on == 0) {
    // A single line stops at the near line of a double that passes straight
    // by, reaches the far line of a double that turns off, meets a single.
    if (crossBefore == 2 && crossAfter == 2 && !opposite) return middle - offset;
    return crossDouble ? middle + offset : middle;
  }
  // The first line of a double arm turns into the cross arm before the
  // middle, the second one beyond it, so that the lines never cross.
  const int before = on < 0 ? crossBefore : crossAfter;
  const int after = on < 0 ? crossAfter : crossBefore;
  if (before == 2) return middle - offset;
  if (after == 2) return middle + offset;
  return middle;
}

// The lines of an arm of the given weight, as sides of the middle.
std::span<const int> LinesOf(int weight) {
  static constexpr int kSingle[] = {0};
  static constexpr int kDouble[] = {-1, 1};
  if (weight == 1) return kSingle;
  if (weight == 2) return kDouble;
  return {};
}

}  // namespace

GlyphBitmap BoxGlyph(int code, const GlyphCell& cell) {
  GlyphBitmap g = WholeCell(cell);
  const Arms a = kBoxArms[static_cast<std::size_t>(code - 179)];
  const int cx = cell.width / 2;
  const int cy = cell.height / 2;
  const Stroke s{cell.stroke / 2, cell.stroke - 1 - cell.stroke / 2};
  // Centre lines of a double stroke lie this far either side of the middle.
  const int d = (cell.doubleGap + cell.stroke + 1) / 2;
  // Horizontal arms run from the cell edge to their end near the middle,
  // vertical arms likewise; the right and down arms are worked out mirrored.
  for (int on : LinesOf(a.left)) {
    const int end = ArmEnd(on, a.up, a.down, a.right != 0, cx, d);
    Fill(g, cy + on * d - s.before, cy + on * d + s.after, 0, end + s.after);
  }
  for (int on : LinesOf(a.right)) {
    const int end = 2 * cx - ArmEnd(on, a.up, a.down, a.left != 0, cx, d);
    Fill(g, cy + on * d - s.before, cy + on * d + s.after, end - s.before, cell.width - 1);
  }
  for (int on : LinesOf(a.up)) {
    const int end = ArmEnd(on, a.left, a.right, a.down != 0, cy, d);
    Fill(g, 0, end + s.after, cx + on * d - s.before, cx + on * d + s.after);
  }
  for (int on : LinesOf(a.down)) {
    const int end = 2 * cy - ArmEnd(on, a.left, a.right, a.up != 0, cy, d);
    Fill(g, end - s.before, cell.height - 1, cx + on * d - s.before, cx + on * d + s.after);
  }
  return g;
}

GlyphBitmap BlockGlyph(int code, const GlyphCell& cell) {
  GlyphBitmap g = WholeCell(cell);
  const int w = cell.width, h = cell.height;
  switch (code) {
    case 219: Fill(g, 0, h - 1, 0, w - 1); break;
    case 220: Fill(g, h / 2, h - 1, 0, w - 1); break;
    case 221: Fill(g, 0, h - 1, 0, w / 2 - 1); break;
    case 222: Fill(g, 0, h - 1, w / 2, w - 1); break;
    case 223: Fill(g, 0, h / 2 - 1, 0, w - 1); break;
    default: break;
  }
  return g;
}

GlyphBitmap ShadeGlyph(int code, const GlyphCell& cell) {
  GlyphBitmap g = WholeCell(cell);
  for (int r = 0; r < cell.height; ++r)
    for (int c = 0; c < cell.width; ++c) {
      // Patterns that repeat every two dots, so neighbouring cells continue them.
      const bool even = (r + c) % 2 == 0;
      const bool quarter = r % 2 == 0 && c % 2 == 0;
      const bool black = code == 176 ? quarter : code == 177 ? even : !quarter;
      if (black) g.Set(r, c);
    }
  return g;
}

}  // namespace orbidex::softfont
