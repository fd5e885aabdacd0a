/*
 * Lets the user mark several natal files and writes the marked names to PLANNERS. The marks live
 * in shell.fileNames beside the names, so MultiFilePicker returns nothing and BuildBatchList reads
 * them from the table afterwards. Each outer pass of MultiFilePicker lists and draws anew; the
 * inner loop takes keys until ESC ends the picking or a typed name calls for a new pass. DrawPage
 * also decides which entries can be marked, by opening each file it shows.
 */
#include "natal/multi_file_picker.h"

#include <algorithm>

#include "astro/natal_file/natal_file.h"
#include "natal/natal_directory.h"
#include "natal/picker_screen.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

// The person's name starts in column 14 and must not wrap past column 80.
constexpr std::size_t kPersonColumns = kColumns - 13;

// A mark is this glyph when chosen, a blank when not, and "?" when the file cannot be opened. Both
// the toggle and the batch list compare against these strings.
const std::string kMarked(PointerGlyph);
const std::string kUnopenable = "?";

// Gives a reference, so callers can set the mark as well as read it. The index counts from 1 and
// is not checked here.
std::string& MarkOf(Shell& shell, int index) {
  return shell.fileNames.marks[static_cast<std::size_t>(index)];
}

void ListAndSort(Shell& shell, std::string_view pattern) {
  SelectColours(shell, ColourRole::kBlinkingAttention);
  shell.screen().ShowCursor(false);
  shell.screen().WriteAt(25, 21, WorkingBanner);
  shell.keys().Present();
  shell.fileNames.count = 0;
  ScanNatalDirectory(shell, pattern);
  shell.keys().Pump();
  SortNatalNames(shell.fileNames);
}

void DrawFrame(Shell& shell, std::string_view title) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearRows(4, kRows);
  DrawPickerKeyHelp(shell, " press ENTER to mark/unmark " + kMarked, 69, " ESC: do it ");
  DrawTitleBar(shell, title);
  SelectColours(shell, ColourRole::kAccent);
  screen.WriteAt(5, 1, " " + kMarked + " filename      person's name          ");
  DrawInputLine(shell);
  DrawCutNotice(shell);
}

// Each entry's file is opened to tell natal files from what only looks like
// one (a subdirectory named OLD.NAT); those get the "?" mark for good.
void DrawPage(Shell& shell, int listTop) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kTitle);
  screen.ClearRows(kListFirstRow, kListLastRow);
  shell.state.LastErrorCode = 0;
  const int last = std::min<int>(listTop + kPageSize - 1, shell.fileNames.count);
  for (int i = listTop; i <= last; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const std::string& name = shell.fileNames.names[slot];
    const int row = kListFirstRow + i - listTop;
    TextReader reader;
    SelectColours(shell, ColourRole::kTitle);
    if (!shell.Check(reader.Open(shell.os.files, astro::NatalFileName(name)))) {
      // An unopenable entry is shown, not reported.
      shell.state.LastErrorCode = 0;
      MarkOf(shell, i) = kUnopenable;
      screen.WriteAt(
          row, 1, " ? " + name + "." + shell.fileNames.extensions[slot] + "  not a planner file");
      continue;
    }
    std::string person;
    // A file that opens but gives no first line is shown with a blank person and, unlike an
    // unopenable one, can still be marked.
    if (!shell.Check(reader.ReadLine(person))) person.clear();
    reader.Close();
    // The mark with a blank on each side, the 8-character name and two blanks take 13 columns,
    // which leaves 67.
    if (person.size() > kPersonColumns) person.resize(kPersonColumns);
    screen.WriteAt(row, 1, " " + MarkOf(shell, i) + " " + name + "  " + person);
  }
}

}  // namespace

void MultiFilePicker(Shell& shell, std::string& pattern, std::string_view title) {
  Console& screen = shell.screen();
  screen.ResetScrollArea();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearScreen();
  screen.WriteAt(25, 1, std::string(kColumns, ' '));

  for (;;) {
    ListAndSort(shell, pattern);
    DrawFrame(shell, title);
    screen.SetScrollArea(kListFirstRow, kListLastRow);
    // Declared inside the outer loop, so each new listing starts with a fresh position.
    PickerPosition at;
    DrawPage(shell, at.listTop);
    DrawMarker(shell, at.pickerRow);

    bool relist = false;
    while (!relist) {
      std::string key = shell.keys().WaitKey();
      ClickSound(shell);
      key = UpperCaseKey(key);
      PickerMove move;
      if (key == KeyEsc) {
        screen.ResetScrollArea();
        return;
      }
      if (MoveForKey(key, move)) {
        if (!MoveAllowed(move, at, shell.fileNames.count)) continue;
        // The marker is erased before ApplyMove changes the position, while pickerRow still tells
        // where it stands. The page is redrawn only when ApplyMove asks for it.
        EraseMarker(shell, at.pickerRow);
        if (ApplyMove(move, at)) DrawPage(shell, at.listTop);
        DrawMarker(shell, at.pickerRow);
      } else if (key == KeyEnter) {
        const int current = at.Current();
        // The count is tested first, so MarkOf is not asked about a slot past the listing. Entries
        // marked "?" are refused here and so cannot reach the batch list.
        if (current > shell.fileNames.count || MarkOf(shell, current) == kUnopenable) continue;
        std::string& mark = MarkOf(shell, current);
        mark = mark == kMarked ? " " : kMarked;
        // In the colours last used, the marker's.
        screen.WriteAt(at.pickerRow, 2, mark);
      } else if (StartsTypedName(key)) {
        screen.ResetScrollArea();
        EraseMarker(shell, at.pickerRow);
        const std::string name = ReadTypedName(shell, key);
        // A name without a wildcard leaves the pattern as it was, but the list is still rebuilt,
        // which also brings back the scroll area and the marker.
        if (HasWildcard(name)) pattern = astro::NatalFileName(name);
        relist = true;
      }
    }
  }
}

void BuildBatchList(Shell& shell) {
  std::string pattern = astro::NatalFileName("*");
  MultiFilePicker(shell, pattern, " mark filenames of planners to prepare ");

  std::string contents;
  // One name per line, in table order and without the padding: marked "ALPHA   " and "BETA    "
  // give "ALPHA\r\nBETA\r\n".
  for (int i = 1; i <= shell.fileNames.count; ++i)
    if (MarkOf(shell, i) == kMarked)
      contents += TrimRight(shell.fileNames.names[static_cast<std::size_t>(i)]) + "\r\n";

  // With nothing marked, an existing PLANNERS file is left untouched and no message appears.
  if (!contents.empty()) {
    // A failed write is recorded, not reported; the message still follows.
    shell.Check(shell.os.files.ReplaceFile("PLANNERS", contents));
    Console& screen = shell.screen();
    // The area starts at row 4 so that clearing it spares the rows above.
    screen.SetScrollArea(4, kRows);
    SelectColours(shell, ColourRole::kNormal);
    screen.ClearScrollArea();
    SelectColours(shell, ColourRole::kPage);
    screen.WriteAt(25, 1, "File `");
    SelectColours(shell, ColourRole::kPageEmphasis);
    screen.Write("PLANNERS");
    SelectColours(shell, ColourRole::kPage);
    screen.Write("' is now built. ");
    SelectColours(shell, ColourRole::kAttention);
    screen.WriteAt(25, 68, " Press ENTER ");
    screen.ResetScrollArea();
    shell.keys().WaitKey();
    // Keys typed ahead are dropped so that they do not act on the menu.
    shell.keys().DiscardWaiting();
  }
  // No longer matching the current menu, this makes the next DrawMenuScreen repaint in full over
  // what the picker left.
  shell.state.MenuOnScreen = -1;
}

}  // namespace orbidex
