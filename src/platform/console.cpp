/*
 * Keeps the screen as an array of cells with a cursor, current colours and a scrolling area. Text
 * goes through Write to Put, which flags a cell as dirty when its contents change, so a display
 * can repaint just those cells. Advance decides between moving down and scrolling.
 */
#include "platform/console.h"

#include <algorithm>

namespace orbidex {

Console::Console() { dirty_.set(); }

void Console::SetColours(int foreground, int background) {
  // The added 32 brings negative numbers into range: -1 becomes 31, which blinks in colour 15.
  foreground = ((foreground % 32) + 32) % 32;
  blink_ = foreground >= 16;
  fg_ = static_cast<std::uint8_t>(foreground % 16);
  // Folds to 0-7: 9 shows as 1.
  bg_ = static_cast<std::uint8_t>(((background % 16) + 16) % 8);
}

void Console::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  pendingWrap_ = false;
}

void Console::Put(int row, int column, const Cell& cell) {
  const int i = Index(row, column);
  if (cells_[i] != cell) {
    cells_[i] = cell;
    dirty_.set(i);
  }
}

void Console::ScrollUp() {
  // Working downwards reads each row before it is overwritten.
  for (int r = top_; r < bottom_; ++r)
    for (int c = 1; c <= kColumns; ++c) Put(r, c, cells_[Index(r + 1, c)]);
  const Cell blank{' ', fg_, bg_, false};
  for (int c = 1; c <= kColumns; ++c) Put(bottom_, c, blank);
}

// Moves to column 1 of the next row; at the foot of the scrolling area the
// area scrolls. Outside the area nothing scrolls: the cursor moves down, and
// on row 25 it stays where it is.
void Console::Advance() {
  column_ = 1;
  pendingWrap_ = false;
  if (row_ == bottom_)
    ScrollUp();
  else if (row_ < kRows)
    ++row_;
}

void Console::Write(std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next byte, so a text ending in column 80 of the bottom row does not
    // scroll the area.
    if (pendingWrap_) Advance();
    Put(row_, column_, Cell{static_cast<std::uint8_t>(ch), fg_, bg_, blink_});
    if (column_ == kColumns)
      pendingWrap_ = true;
    else
      ++column_;
  }
}

void Console::NewLine() { Advance(); }

void Console::SetScrollArea(int top, int bottom) {
  top_ = std::clamp(top, 1, kRows);
  // Clamped against the new top: areas 20 to 5 become row 20 alone.
  bottom_ = std::clamp(bottom, top_, kRows);
  Locate(top_, 1);
}

void Console::ClearRows(int first, int last) {
  const Cell blank{' ', fg_, bg_, false};
  for (int r = std::max(first, 1); r <= std::min(last, kRows); ++r)
    for (int c = 1; c <= kColumns; ++c) Put(r, c, blank);
}

void Console::ClearScreen() {
  ClearRows(1, kRows);
  Locate(top_, 1);
}

void Console::ClearScrollArea() {
  ClearRows(top_, bottom_);
  Locate(top_, 1);
}

const Cell& Console::At(int row, int column) const {
  return cells_[Index(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns))];
}

std::string Console::Text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kColumns; ++c)
    out += static_cast<char>(At(row, c).ch);
  return out;
}

bool Console::IsDirty(int row, int column) const { return dirty_.test(Index(row, column)); }

}  // namespace orbidex
