// The bytes that bring a terminal from what it shows to the console model:
// only the cells that differ, a cursor move only where writing on is not
// cheaper, and a change of look only where the look changes. The writer
// remembers the terminal's cells, look and cursor between updates, so an
// update never ends by resetting the attributes to be safe.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/linux/cell_style.h"

namespace orbidex {

// How this terminal is told things, from its terminfo entry.
struct TerminalCodes {
  std::function<std::string(int row, int column)> moveTo;  // from 0
  // Changes the look set (from) into another (to); from may be unknown.
  std::function<std::string(const CellStyle* from, const CellStyle& to)> look;
  std::string clear;  // the whole screen, in the look set
  std::string hideCursor;
  std::string showCursor;
  std::string strongCursor;  // a block cursor; empty: the normal one
  // Writing the bottom-right cell scrolls the screen (auto margins
  // without the delayed wrap): that cell is left alone.
  bool lastCellScrolls = false;
};

// One SGR sequence for a change of look on an ANSI terminal: only what
// changes ("\033[93m"), or the whole look after a reset ("\033[0;1;37;44m")
// where an attribute goes off, a colour goes back to the default or the
// look before is unknown.
std::string AnsiLook(const CellStyle* from, const CellStyle& to);

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalCodes codes);

  // The terminal's contents, look and cursor are unknown (a child program
  // had it, it was resized, curses drew on it): the next update clears it
  // and draws every cell.
  void Forget() { known_ = false; }
  bool Known() const { return known_; }

  // cursorMode: 0 hidden, 1 normal, 2 block; the cursor goes to the
  // console's position unless hidden.
  std::string Update(const Console& console, int colours, int cursorMode);
  // For leaving the terminal to someone else: the default look, the normal
  // cursor at the start of row lastRow (from 0); what it shows is forgotten.
  std::string Leave(int lastRow);

 private:
  struct Shown {
    unsigned char ch = ' ';  // CP437
    CellStyle style;
    bool operator==(const Shown&) const = default;
  };
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  // Writes one cell at the cursor, which lies on its row.
  void Put(std::string& out, int row, int column, const Shown& cell);
  void MoveTo(std::string& out, int row, int column, const std::array<Shown, kRows * kColumns>& want);

  TerminalCodes codes_;
  std::array<std::string, 256> glyphs_;  // CP437 as UTF-8
  std::array<Shown, kRows * kColumns> shown_{};
  bool known_ = false;
  CellStyle pen_;
  int cursorRow_ = 0;  // from 1; 0: unknown (after the last column)
  int cursorColumn_ = 0;
  int cursorMode_ = -1;
};

}  // namespace orbidex
