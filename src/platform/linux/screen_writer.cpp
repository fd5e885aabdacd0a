/*
 * Turns console changes into terminal bytes. Update builds the wanted cells from the dirty ones,
 * compares them with shown_ and sends those that differ through MoveTo and Put, which append to
 * one string and keep shown_, pen_ and the cursor position in step with it. Nothing is written to
 * the terminal here, so the caller must send the returned strings whole and in order, or this
 * memory stops matching the screen. Leave drops the memory, and the next Update starts from a
 * clear.
 */
#include "platform/linux/screen_writer.h"

#include <utility>

#include "platform/cp437.h"

namespace orbidex {

std::string AnsiLook(const CellStyle* from, const CellStyle& to) {
  // The codes added below only switch things on, so taking one away needs a reset, after which the
  // rest is set again: bold 7 on 4 to plain 7 on 4 gives "\033[0;37;44m".
  const bool reset = from == nullptr || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                     (from->reverse && !to.reverse) ||
                     (from->foreground >= 0 && to.foreground < 0) ||
                     (from->background >= 0 && to.background < 0);
  std::string out = "\033[";
  if (reset) out += '0';
  auto add = [&out](bool wanted, bool had, int code) {
    if (!wanted || had) return;
    if (out.size() > 2) out += ';';
    out += std::to_string(code);
  };
  add(to.bold, !reset && from->bold, 1);
  add(to.blink, !reset && from->blink, 5);
  add(to.reverse, !reset && from->reverse, 7);
  auto colour = [&](int wanted, int had, int base, int brightBase) {
    if (wanted < 0 || (!reset && wanted == had)) return;
    // Colour 4 as foreground becomes 34, while 11 becomes 90 + 3 = 93.
    add(true, false, wanted < 8 ? base + wanted : brightBase + (wanted & 7));
  };
  colour(to.foreground, reset ? -1 : from->foreground, 30, 90);
  colour(to.background, reset ? -1 : from->background, 40, 100);
  out += 'm';
  return out;
}

ScreenWriter::ScreenWriter(TerminalCodes codes) : codes_(std::move(codes)) {
  for (std::size_t b = 0; b < glyphs_.size(); ++b)
    glyphs_[b] = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
}

void ScreenWriter::Put(std::string& out, int row, int column, const Shown& cell) {
  if (!(cell.style == pen_)) {
    out += codes_.look(&pen_, cell.style);
    pen_ = cell.style;
  }
  out += glyphs_[cell.ch];
  shown_[Index(row, column)] = cell;
  // After the last column the cursor waits to wrap, differently on
  // different terminals: count it as lost.
  if (column == kColumns) {
    // Rows count from 1, so 0 matches none and the next MoveTo sends a real move.
    cursorRow_ = 0;
  } else {
    cursorRow_ = row;
    cursorColumn_ = column + 1;
  }
}

void ScreenWriter::MoveTo(std::string& out, int row, int column,
                          const std::array<Shown, kRows * kColumns>& want) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  const std::string move = codes_.moveTo(row - 1, column - 1);
  // A short stretch of unchanged cells in the look already set is cheaper
  // to write again than to jump over.
  if (cursorRow_ == row && cursorColumn_ < column) {
    // Bytes are compared, not cells, as a glyph may take several in UTF-8: three ASCII cells cost
    // 3 bytes against 7 for "\033[5;21H".
    std::size_t bytes = 0;
    bool same = true;
    for (int c = cursorColumn_; c < column && same; ++c) {
      const Shown& cell = want[Index(row, c)];
      same = cell.style == pen_;
      bytes += glyphs_[cell.ch].size();
    }
    if (same && bytes < move.size()) {
      for (int c = cursorColumn_; c < column;) {
        const int at = c++;
        Put(out, row, at, want[Index(row, at)]);
      }
      return;
    }
  }
  out += move;
  cursorRow_ = row;
  cursorColumn_ = column;
}

std::string ScreenWriter::Update(const Console& console, int colours, int cursorMode) {
  std::string out;
  const bool all = !known_;
  if (all) {
    pen_ = CellStyle{};
    // The default look goes out before the clear, since many terminals fill cleared cells with the
    // current background.
    out += codes_.look(nullptr, pen_);
    out += codes_.clear;
    // Cleared cells count as spaces in the default look, so matching ones are not sent again.
    shown_.fill(Shown{});
    cursorRow_ = cursorColumn_ = 1;
    cursorMode_ = -1;
    known_ = true;
  }
  // Starting from shown_ makes cells that are not dirty compare equal and drop out below.
  std::array<Shown, kRows * kColumns> want = shown_;
  const bool changed = all || console.AnyDirty();
  for (int r = 1; r <= kRows && changed; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      if (!all && !console.IsDirty(r, c)) continue;
      const Cell& cell = console.At(r, c);
      Shown& w = want[Index(r, c)];
      w.style = StyleForCell(cell, colours);
      w.ch = w.style.blank ? ' ' : cell.ch;
    }
  for (int r = 1; r <= kRows && changed; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      const Shown& w = want[Index(r, c)];
      if (w == shown_[Index(r, c)]) continue;
      if (codes_.lastCellScrolls && r == kRows && c == kColumns) continue;
      MoveTo(out, r, c, want);
      Put(out, r, c, w);
    }

  if (cursorMode == 0) {
    if (cursorMode_ != 0) out += codes_.hideCursor;
  } else {
    // Placed last, because drawing moves the cursor.
    MoveTo(out, console.Row(), console.Column(), want);
    if (cursorMode_ != cursorMode)
      out += cursorMode == 2 && !codes_.strongCursor.empty() ? codes_.strongCursor
                                                             : codes_.showCursor;
  }
  cursorMode_ = cursorMode;
  return out;
}

std::string ScreenWriter::Leave(int lastRow) {
  std::string out;
  if (!known_ || !(pen_ == CellStyle{})) out += codes_.look(known_ ? &pen_ : nullptr, CellStyle{});
  if (cursorMode_ != 1) out += codes_.showCursor;
  out += codes_.moveTo(lastRow, 0);
  known_ = false;
  cursorMode_ = -1;
  return out;
}

}  // namespace orbidex
