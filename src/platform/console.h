// The text console as an in-memory model of 25 rows by 80 columns. It keeps
// the screen rules the system's texts rely on (pending wrap at column 80, a
// scrolling area, reading a cell back) and does no I/O: a display backend
// renders it, tests inspect it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbidex {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kNormal, kFullBlock, kLow };

class Console {
 public:
  Console();

  // Colours as the system gives them: a foreground 0-31 (16 and up blink)
  // and a background 0-15 (only 0-7 show; higher ones fold down).
  void SetColours(int foreground, int background);
  int Foreground() const { return fg_ + (blink_ ? 16 : 0); }
  int Background() const { return bg_; }

  // Rows and columns count from 1. Out-of-range positions are clamped.
  void Locate(int row, int column);
  int Row() const { return row_; }
  int Column() const { return column_; }
  // True when a text ended in column 80 and the cursor waits there.
  bool PendingWrap() const { return pendingWrap_; }

  // Writes the bytes as glyphs; no byte is a control here.
  void Write(std::string_view text);
  // A line end: to column 1 of the next row, scrolling the area at its foot.
  void NewLine();
  void WriteLine(std::string_view text) {
    Write(text);
    NewLine();
  }
  void WriteAt(int row, int column, std::string_view text) {
    Locate(row, column);
    Write(text);
  }

  // The scrolling area; SetScrollArea(1, 25) makes it the whole screen.
  void SetScrollArea(int top, int bottom);
  void ResetScrollArea() { SetScrollArea(1, kRows); }
  int ScrollTop() const { return top_; }
  int ScrollBottom() const { return bottom_; }

  // Clears the whole screen, or only the scrolling area, in the current
  // background; the cursor goes to the top left of what was cleared.
  void ClearScreen();
  void ClearScrollArea();
  // Blanks rows first..last in the current colours (cursor unchanged).
  void ClearRows(int first, int last);

  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape GetCursorShape() const { return cursorShape_; }

  const Cell& At(int row, int column) const;
  // The character shown at a position (what the menu reads back).
  char CharAt(int row, int column) const { return static_cast<char>(At(row, column).ch); }
  // The characters of a row from a column, for assertions and look-ups.
  std::string Text(int row, int column = 1, int length = kColumns) const;

  // Change tracking for the display backend.
  bool IsDirty(int row, int column) const;
  bool AnyDirty() const { return dirty_.any(); }
  void ClearDirty() { dirty_.reset(); }
  void MarkAllDirty() { dirty_.set(); }

 private:
  void Put(int row, int column, const Cell& cell);
  void ScrollUp();
  void Advance();
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

  std::array<Cell, kRows * kColumns> cells_{};
  std::bitset<kRows * kColumns> dirty_;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  bool blink_ = false;
  int top_ = 1;
  int bottom_ = kRows;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::kNormal;
};

}  // namespace orbidex
