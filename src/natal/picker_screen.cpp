/*
 * Draws the rows around a file list, turns key texts into marker movements and reads a typed name.
 * A key goes through MoveForKey to a PickerMove, MoveAllowed tests it against the entry count, and
 * ApplyMove changes the PickerPosition; TakeMoveKey joins the last two with sound and redrawing.
 * The position belongs to the caller, while the notices read flags that a listing left in
 * shell.fileNames.
 */
#include "natal/picker_screen.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

// The typed name's echo may use the field and the blanks before the hint's
// "(" in column 16: the first key in column 3, the rest in columns 4 to 15.
// More than the 8 kept characters, so that "MI.TH" style input still fits.
constexpr std::size_t kTypedRestLength = 12;

// The leading blanks overwrite whatever an earlier text left on the row; a text wider than the
// screen loses its right end.
std::string RightAligned(std::string_view text) {
  if (text.size() >= static_cast<std::size_t>(kColumns))
    return std::string(text.substr(0, kColumns));
  return std::string(kColumns - text.size(), ' ') + std::string(text);
}

}  // namespace

void SortNatalNames(FileNameTable& natal) {
  auto& names = natal.names;
  // A count of 0 or 1 leads to no comparison at all.
  int last = natal.count;
  int exchanged = 0;
  do {
    exchanged = 0;
    for (int i = 1; i <= last - 1; ++i) {
      const auto a = static_cast<std::size_t>(i);
      // std::string compares bytes as unsigned, so CP437 letters above 127
      // sort after ASCII and a shorter name before its longer namesakes.
      if (names[a + 1] < names[a]) {
        names[a].swap(names[a + 1]);
        exchanged = i;
      }
    }
    // Names beyond the last exchange are already in order, so the next pass can stop there. For B,
    // A, C, D the first pass exchanges only at i = 1, last becomes 1, and the second pass compares
    // nothing and ends the loop.
    if (exchanged != 0) last = exchanged;
  } while (exchanged != 0);
}

void DrawPickerKeyHelp(Shell& shell, std::string_view enterHelp, int escColumn,
                       std::string_view escHelp) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(25, 1, GlyphUpDown);
  screen.WriteAt(25, 3, " use arrow keys or type a file name ");
  screen.WriteAt(25, 40, enterHelp);
  screen.WriteAt(25, escColumn, escHelp);
}

void DrawTitleBar(Shell& shell, std::string_view title) {
  SelectColours(shell, ColourRole::kAttention);
  shell.screen().WriteAt(4, 1, RightAligned(title));
}

void DrawInputLine(Shell& shell) {
  SelectColours(shell, ColourRole::kAttention);
  shell.screen().WriteAt(6, 1, "  ░░░░░░░░ "_cp);
  SelectColours(shell, ColourRole::kNormal);
  // Writing goes on at column 12, so the four blanks put the "(" in column 16, which
  // kTypedRestLength relies on.
  shell.screen().Write("    (use wildcard characters `*' and `?' for selective listing)");
}

void DrawCutNotice(Shell& shell) {
  if (shell.fileNames.listingCut) {
    SelectColours(shell, ColourRole::kAttention);
    shell.screen().WriteAt(
        3, 1,
        RightAligned(" only the first " + std::to_string(FileNameTable::kCapacity) +
                     " files are listed "));
  } else {
    // Blanking the row removes a notice left by an earlier listing.
    SelectColours(shell, ColourRole::kNormal);
    shell.screen().ClearRows(3, 3);
  }
}

void DrawLeftOutNotice(Shell& shell) {
  if (shell.fileNames.namesLeftOut) {
    SelectColours(shell, ColourRole::kAttention);
    shell.screen().WriteAt(2, 1, RightAligned(kNamesLeftOutNotice));
  } else {
    SelectColours(shell, ColourRole::kNormal);
    shell.screen().ClearRows(2, 2);
  }
}

// Leaves move untouched when the key is not a movement key.
bool MoveForKey(std::string_view key, PickerMove& move) {
  if (key == KeyUp)
    move = PickerMove::kUp;
  else if (key == KeyDown)
    move = PickerMove::kDown;
  else if (key == KeyPgUp)
    move = PickerMove::kPageUp;
  else if (key == KeyPgDn)
    move = PickerMove::kPageDown;
  else if (key == KeyHome)
    move = PickerMove::kHome;
  else
    return false;
  return true;
}

bool MoveAllowed(PickerMove move, const PickerPosition& at, int count) {
  switch (move) {
    case PickerMove::kUp:
    case PickerMove::kPageUp: return at.pickerRow > kListFirstRow || at.listTop > 1;
    case PickerMove::kDown: return at.Current() < count;
    // The page size is 18, so this asks whether the entry on the last row, listTop + 17, comes
    // before entry number count. With 40 entries, 23 > 19 allows the move from listTop 19, and 23
    // > 37 refuses it from 37.
    case PickerMove::kPageDown: return count - (kPageSize - 1) > at.listTop;
    case PickerMove::kHome: return true;
  }
  return false;
}

// Call it only after MoveAllowed has agreed: the entry count is not known here, so moving down is
// not limited.
bool ApplyMove(PickerMove move, PickerPosition& at) {
  switch (move) {
    case PickerMove::kUp:
      if (--at.pickerRow >= kListFirstRow) return false;
      // Going up from the top row lands on the bottom of the page before: entry 19 at listTop 19
      // becomes row 24 at listTop 1, which is entry 18.
      at.pickerRow = kListLastRow;
      at.listTop = std::max(1, at.listTop - kPageSize);
      return true;
    case PickerMove::kDown:
      if (++at.pickerRow <= kListLastRow) return false;
      at.pickerRow = kListFirstRow;
      at.listTop += kPageSize;
      return true;
    case PickerMove::kPageUp:
      // The first press only brings the marker to the top row; the page turns when it is already
      // there.
      if (at.pickerRow > kListFirstRow) {
        at.pickerRow = kListFirstRow;
        return false;
      }
      at.listTop = std::max(1, at.listTop - kPageSize);
      return true;
    case PickerMove::kPageDown:
      // The marker stays on the last row even when the new page is shorter.
      if (at.pickerRow < kListLastRow) {
        at.pickerRow = kListLastRow;
        return false;
      }
      at.listTop += kPageSize;
      return true;
    case PickerMove::kHome:
      at.listTop = 1;
      at.pickerRow = kListFirstRow;
      return true;
  }
  return false;
}

bool TakeMoveKey(Shell& shell, PickerMove move, PickerPosition& at, int count,
                 void (*drawPage)(Shell&, int)) {
  if (move == PickerMove::kHome) {
    AttentionBeep(shell);
  } else if (MoveAllowed(move, at, count)) {
    ClickSound(shell);
  } else {
    AlarmSound(shell);
    return false;
  }
  // The erasing must come before ApplyMove, which changes pickerRow; afterwards the old row would
  // be lost and its marker would remain. The marker at the new row is not drawn here.
  EraseMarker(shell, at.pickerRow);
  if (ApplyMove(move, at)) drawPage(shell, at.listTop);
  return true;
}

bool StartsTypedName(std::string_view key) {
  if (key.size() != 1) return false;
  const char c = key[0];
  // Lower-case letters fail this test, so the key has to pass through UpperCaseKey first.
  return (c >= 'A' && c <= 'Z') || c == '*' || c == '?';
}

std::string UpperCaseKey(std::string_view key) {
  return key.size() == 1 ? UpperCase(key) : std::string(key);
}

std::string ReadTypedName(Shell& shell, std::string_view firstKey) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(6, 1, MarkerGlyph);
  screen.WriteAt(6, 3, "░░░░░░░░"_cp);
  // Overwrites the first cell of the field and leaves the cursor in column 4, where the rest is
  // echoed.
  screen.WriteAt(6, 3, firstKey);
  std::string name = std::string(firstKey) + shell.keys().ReadLine(kTypedRestLength, false);
  name = name.substr(0, name.find('.'));
  if (name.size() > 8) name.resize(8);
  return name;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

void EraseMarker(Shell& shell, int row) {
  SelectColours(shell, ColourRole::kTitle);
  shell.screen().WriteAt(row, 1, " ");
}

void DrawMarker(Shell& shell, int row) {
  SelectColours(shell, ColourRole::kAttention);
  shell.screen().WriteAt(row, 1, MarkerGlyph);
}

}  // namespace orbidex
