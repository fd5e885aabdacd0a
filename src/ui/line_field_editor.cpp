/*
 * Edits one field in place by repainting it, waiting for a key and changing the text or the
 * position, until a key ends the edit. The position p is 1-based and stays between 1 and the field
 * width. ENTER, ESC and keys the editor does not handle leave the loop, and the caller learns
 * which from key. The status row is in use during the edit and is blanked at the end.
 */
#include "ui/line_field_editor.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

using namespace orbidex::literals;

// The status row, 66 characters, and the mode texts at column 67.
const std::string& StatusText() {
  static const std::string text = std::string("ENT:done ESC:exit ") + std::string("→"_cp) + "/" +
                                  std::string("←"_cp) +
                                  "/HOME/END:cursor DEL/BKSP/CTRL+END:erase INS:";
  return text;
}

// Both texts are 14 characters, so each fully covers the other and ends at column 80.
std::string_view ModeText(bool overwrite) {
  return overwrite ? "push, now over" : "over, now push";
}

// Leaves the accent colours selected, and the field is then painted in them.
void ShowMode(Shell& shell) {
  SelectColours(shell, ColourRole::kPage);
  shell.screen().WriteAt(25, 67, ModeText(shell.state.FieldInsertMode));
  SelectColours(shell, ColourRole::kAccent);
}

}  // namespace

std::string LineFieldEdit(Shell& shell, std::string_view initial, int width, std::string& key,
                          std::size_t* cursor) {
  Console& screen = shell.screen();
  // A width below 1 counts as 1, so there is always a cell for the cursor.
  const auto w = static_cast<std::size_t>(width < 1 ? 1 : width);
  // The field starts where the cursor stands on entry, so this is read before anything is written.
  const int row = screen.Row();
  const int column = screen.Column();
  std::string work(initial);

  SelectColours(shell, ColourRole::kPage);
  screen.WriteAt(25, 1, StatusText());
  ShowMode(shell);

  std::size_t p = cursor ? std::clamp<std::size_t>(*cursor, 1, w) : 1;
  for (;;) {
    // Restores the exact width after each key: a deletion is padded at the right, an insertion
    // drops the last character. The edits below rely on this for p - 1 to lie inside the text.
    work = FitText(work, w);
    screen.WriteAt(row, column, work);
    // FieldInsertMode true means overwrite: the full block cursor.
    screen.SetCursorShape(shell.state.FieldInsertMode ? CursorShape::kFullBlock
                                                      : CursorShape::kLow);
    screen.Locate(row, column + static_cast<int>(p) - 1);
    screen.ShowCursor(true);
    key = shell.keys().WaitKey();

    if (key == KeyLeft) {
      if (p > 1) --p;
    } else if (key == KeyRight) {
      if (p < w) ++p;
    } else if (key == KeyHome) {
      p = 1;
    } else if (key == KeyEnd) {
      // One past the last nonblank: "AB" in five cells gives 3, while a full field stays on its
      // last cell.
      p = std::min(TrimRight(work).size() + 1, w);
    } else if (key == KeyIns) {
      shell.state.FieldInsertMode = !shell.state.FieldInsertMode;
      ShowMode(shell);
    } else if (key == KeyDel) {
      work.erase(p - 1, 1);
    } else if (key == KeyBackspace) {
      if (p > 1) {
        work.erase(p - 2, 1);
        --p;
      }
    } else if (key == KeyCtrlEnd) {
      work.erase(p - 1);
    } else if (key == KeyEnter) {
      break;
    } else if (key == KeyEsc) {
      work.clear();
      break;
    } else if (key == KeyNoCharacter) {
      AlarmSound(shell);  // a character the code page cannot hold
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ') {
      // Printable ASCII and the code page's letters and signs alike.
      if (shell.state.FieldInsertMode)
        work[p - 1] = key[0];
      else
        work.insert(p - 1, 1, key[0]);
      if (p < w) ++p;
    } else {
      break;  // the caller's key: function keys, arrows, control characters
    }
  }
  if (cursor) *cursor = p;

  screen.ShowCursor(false);
  screen.SetCursorShape(CursorShape::kNormal);
  screen.WriteAt(25, 1, std::string(kColumns, ' '));
  // ESC paints the initial text back but returns an empty string, so the caller must look at key
  // to tell it from an erased field.
  screen.WriteAt(row, column, FitText(key == KeyEsc ? initial : std::string_view(work), w));
  screen.Locate(row, column);
  return key == KeyEsc ? std::string() : TrimRight(FitText(work, w));
}

}  // namespace orbidex
