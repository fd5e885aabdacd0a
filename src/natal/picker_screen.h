// What the single-file and the multi-select picker share: the sort, the
// frame rows, the paging rules and the typed-name field.
#pragma once

#include <string>
#include <string_view>

#include "core/shell.h"

namespace orbidex {

inline constexpr int kListFirstRow = 7;
inline constexpr int kListLastRow = 24;
inline constexpr int kPageSize = kListLastRow - kListFirstRow + 1;

// Sorts names(1..count) by character codes, moving only the
// names: a bubble sort whose passes end at the last exchange.
void SortNatalNames(FileNameTable& natal);

// Row 25 in the attention colours: the arrows and typing help every picker
// shows, then what ENTER does from column 40 and what ESC does from
// escColumn.
void DrawPickerKeyHelp(Shell& shell, std::string_view enterHelp, int escColumn,
                       std::string_view escHelp);
// The caller's title right-aligned on row 4 in the attention colours.
void DrawTitleBar(Shell& shell, std::string_view title);
// Row 6: the empty name field and the wildcard hint.
void DrawInputLine(Shell& shell);
// Row 3: a notice when the scan had to stop at the table's capacity, blank
// otherwise.
void DrawCutNotice(Shell& shell);
inline constexpr std::string_view kNamesLeftOutNotice =
    " members whose names DOS cannot hold are left out ";
// Row 2: a notice when the planner listing left out members whose names
// DOS cannot hold (the archiver said which as it listed), blank otherwise.
void DrawLeftOutNotice(Shell& shell);

// Where the marker stands: the entry on the first list row and the marker's
// screen row. The entry under the marker is listTop + pickerRow - 7.
struct PickerPosition {
  int listTop = 1;
  int pickerRow = kListFirstRow;
  int Current() const { return listTop + pickerRow - kListFirstRow; }
};

enum class PickerMove { kUp, kDown, kPageUp, kPageDown, kHome };

// The move for a key text, if the key is one.
bool MoveForKey(std::string_view key, PickerMove& move);
// Whether the move is possible from here with count entries.
bool MoveAllowed(PickerMove move, const PickerPosition& at, int count);
// Applies a possible move; true when a new page must be drawn.
bool ApplyMove(PickerMove move, PickerPosition& at);
// A move key as the single-file and the planner picker take it: HOME with
// the attention beep, a possible move with a click, an impossible one with
// the alarm and nothing else (false). A move erases the marker and draws
// the new page with drawPage(shell, listTop) when the page changed.
bool TakeMoveKey(Shell& shell, PickerMove move, PickerPosition& at, int count,
                 void (*drawPage)(Shell&, int));

// A letter, "*" or "?" starts a typed name.
bool StartsTypedName(std::string_view key);
// A one-character key with a-z made upper case.
std::string UpperCaseKey(std::string_view key);

// Rows 6's field: shows the first key, reads the rest echoed after it and
// gives the name cut before the first "." and to 8 characters. The caller
// has made the whole screen the text area and erased the marker.
std::string ReadTypedName(Shell& shell, std::string_view firstKey);
bool HasWildcard(std::string_view name);

// The erased marker (a blank in the title colours) and the drawn one ("»" in
// the attention colours) at column 1 of the marker row.
void EraseMarker(Shell& shell, int row);
void DrawMarker(Shell& shell, int row);

}  // namespace orbidex
