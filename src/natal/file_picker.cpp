/*
 * Lets the user choose one name from the table in shell.fileNames. FilePicker scans and sorts the
 * names, draws the frame and the first page, then takes keys until one of them yields a result. A
 * PickerPosition carries the top of the page and the marker row, and its Current() gives the table
 * index that ENTER returns. A typed wildcard can start the listing over within the same call.
 */
#include "natal/file_picker.h"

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

// The person's name starts in column 13 and must not wrap past column 80.
constexpr std::size_t kPersonColumns = kColumns - 12;

void ListAndSort(Shell& shell, std::string_view pattern) {
  Console& screen = shell.screen();
  screen.ResetScrollArea();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearRows(2, kRows);
  SelectColours(shell, ColourRole::kBlinkingAttention);
  screen.ShowCursor(false);
  screen.WriteAt(25, 21, WorkingBanner);
  SelectColours(shell, ColourRole::kNormal);
  screen.WriteAt(22, 8, "reading file");
  shell.keys().Present();
  // Emptying the table before the scan keeps names of an earlier pattern from being counted in the
  // new listing.
  shell.fileNames.count = 0;
  ScanNatalDirectory(shell, pattern);
  screen.WriteAt(22, 8, "  sorting filenames  ");
  shell.keys().Pump();
  SortNatalNames(shell.fileNames);
}

void DrawFrame(Shell& shell, std::string_view title) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearRows(4, kRows);
  DrawPickerKeyHelp(shell, " press ENTER to select ", 70, " ESC: quit ");
  DrawTitleBar(shell, title);
  SelectColours(shell, ColourRole::kAccent);
  screen.WriteAt(5, 1, "  filename  person's name  ");
  SelectColours(shell, ColourRole::kNormal);
  screen.Write("                (press  +  to build a new file)");
  DrawInputLine(shell);
  DrawCutNotice(shell);
}

void DrawPage(Shell& shell, int listTop) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kTitle);
  screen.ClearRows(kListFirstRow, kListLastRow);
  // The last page may be short. If count is below listTop, the loop writes nothing and the cleared
  // rows stay blank.
  const int last = std::min<int>(listTop + kPageSize - 1, shell.fileNames.count);
  for (int i = listTop; i <= last; ++i) {
    const std::string& name = shell.fileNames.names[static_cast<std::size_t>(i)];
    std::string person = NatalPersonName(shell, name);
    // Two blanks, the 8-character name and two more blanks take 12 columns, so a 75-character
    // person's name is cut to 68.
    if (person.size() > kPersonColumns) person.resize(kPersonColumns);
    SelectColours(shell, ColourRole::kTitle);
    screen.WriteAt(kListFirstRow + i - listTop, 1, "  " + name + "  " + person);
  }
}

void ShowList(Shell& shell, std::string_view title, PickerPosition& at) {
  DrawFrame(shell, title);
  shell.screen().SetScrollArea(kListFirstRow, kListLastRow);
  // The position starts afresh, since an old page top or marker row may lie beyond the end of a
  // rebuilt list.
  at = PickerPosition{};
  DrawPage(shell, at.listTop);
  DrawMarker(shell, at.pickerRow);
}

// Leaves a result with the whole screen as the text area.
std::string Leave(Shell& shell, std::string result) {
  shell.screen().ResetScrollArea();
  return result;
}

}  // namespace

std::string FilePicker(Shell& shell, bool relistOnWildcard, std::string& pattern,
                       std::string_view title) {
  PickerPosition at;
  ListAndSort(shell, pattern);
  ShowList(shell, title, at);
  for (;;) {
    // Raised to upper case once, so the first character of a typed name is upper case too.
    const std::string key = UpperCaseKey(shell.keys().WaitKey());
    PickerMove move;
    if (key == KeyEsc) {
      AttentionBeep(shell);
      return Leave(shell, "");
    }
    if (MoveForKey(key, move)) {
      if (TakeMoveKey(shell, move, at, shell.fileNames.count, DrawPage))
        DrawMarker(shell, at.pickerRow);
    } else if (key == KeyEnter) {
      // The marker can stand where there is no name, as in an empty listing. ENTER then sounds the
      // alarm and keeps waiting instead of returning an unused slot.
      if (at.Current() > shell.fileNames.count) {
        AlarmSound(shell);
        continue;
      }
      AttentionBeep(shell);
      return Leave(shell, shell.fileNames.names[static_cast<std::size_t>(at.Current())]);
    } else if (key == "+" || key == KeyIns) {
      AttentionBeep(shell);
      return Leave(shell, " ");
    } else if (StartsTypedName(key)) {
      AttentionBeep(shell);
      shell.screen().ResetScrollArea();
      EraseMarker(shell, at.pickerRow);
      const std::string name = ReadTypedName(shell, key);
      if (!relistOnWildcard || !HasWildcard(name)) return Leave(shell, name);
      // The caller's own string is changed, so it holds the last pattern used on return.
      pattern = astro::NatalFileName(name);
      ListAndSort(shell, pattern);
      ShowList(shell, title, at);
    } else {
      AlarmSound(shell);
    }
  }
}

}  // namespace orbidex
