/*
 * Lets the user mark planner files in an archive listing and leaves the choice in shell.fileNames.
 * PlannerPicker repeats one round: list the archive by the pattern, sort the names, draw the
 * frame, then hand control to PickerKeys. There the move keys redraw pages through DrawPage, ENTER
 * changes a mark, and a typed name ends the round so that the listing starts over, perhaps with a
 * new pattern; ESC ends the picker. Names, extensions and marks share slot numbers that count from
 * 1, and sorting has to come before marking because it moves the names but not the marks.
 */
#include "planners/planner_picker.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "natal/natal_directory.h"
#include "natal/picker_screen.h"
#include "planners/planner_listing.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "print/typed_number.h"
#include "print_layout/print_set_ups.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

// The month number times 9 is the offset of its name, with 0 for Yearly: 9 gives offset 81, where
// September fills its nine columns without a blank.
constexpr std::string_view kMonths =
    "Yearly   January  February March    April    May      June     July     August   "
    "SeptemberOctober  November December ";
constexpr std::size_t kMonthWidth = 9;
static_assert(kMonths.size() == 13 * kMonthWidth);

constexpr std::string_view kHeader =
    " filename      person's name                             size      month     ";
static_assert(kHeader.size() == 77);  // with "  " and the pointer, the whole row

// A row holds two blanks, the mark in column 3, a blank, 8 + 1 + 3 characters of file name from
// column 5 and two more blanks. That puts the person's name at column 19 and leaves it 61 - 19 =
// 42 columns.
constexpr int kSizeColumn = 61;
constexpr int kMonthColumn = 71;
// The person's name runs from column 19 up to the size column.
constexpr std::size_t kPersonColumns = kSizeColumn - 19;
// The typed name's field, columns 4 to 15: the first key and 11 more.
constexpr std::size_t kTypedLength = 12;

using namespace orbidex::literals;

constexpr std::array<std::string_view, 7> kNoNatalFilesBox = {
    "┌───────────────────────────────────┐"_cp, "│ All files are marked with `?' but │"_cp,
    "│ maybe they should not be.  I need │"_cp, "│ access to the natal files (*.NAT) │"_cp,
    "│ to annotate this list, but it can │"_cp, "│ still be used to print planners.  │"_cp,
    "└───────────────────────────────────┘"_cp,
};
constexpr int kBoxTop = 14;
constexpr int kBoxColumn = 41;

const std::string kMarked(PointerGlyph);
const std::string kUnreadable = "?";

// Slots run from 1 to fileNames.count, and the number indexes the table as it is.
std::string& MarkOf(Shell& shell, int slot) {
  return shell.fileNames.marks[static_cast<std::size_t>(slot)];
}

// By the 11 characters of name and extension; names are blank-padded, so
// AB sorts before ABC. A stable sort, as the exchange sort of old was; the
// marks stay where they are (all blank now).
void SortPlannerNames(FileNameTable& table) {
  struct Entry {
    std::string name;
    std::string ext;
  };
  std::vector<Entry> entries;
  for (int i = 1; i <= table.count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    entries.push_back({table.names[slot], table.extensions[slot]});
  }
  // The fixed widths make the joined strings line up: "AB      " comes before "ABC     " because a
  // blank is less than "C".
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.name + a.ext < b.name + b.ext; });
  // Entry 0 goes back to slot 1; slot 0 is left alone.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    table.names[i + 1] = std::move(entries[i].name);
    table.extensions[i + 1] = std::move(entries[i].ext);
  }
}

void DrawFrame(Shell& shell, std::string_view title) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearScreen();
  screen.SetScrollArea(4, kRows);
  screen.ShowCursor(false);
  DrawPickerKeyHelp(shell, " press ENTER to mark/unmark ", 69, " ESC: do it ");
  DrawTitleBar(shell, title);
  SelectColours(shell, ColourRole::kAccent);
  screen.WriteAt(5, 1, "  " + kMarked + std::string(kHeader));
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(6, 1, "   ░░░░░░░░░░░░ "_cp);
  SelectColours(shell, ColourRole::kNormal);
  // Goes on where the field above ended, in column 17, so nothing may move the cursor in between.
  screen.Write("    (use wildcard characters `*' and `?' for selective listing)");
  DrawCutNotice(shell);
  DrawLeftOutNotice(shell);
  // Narrowed last, so that scrolling the list leaves the title, the header and the name field in
  // place.
  screen.SetScrollArea(kListFirstRow, kListLastRow);
}

// Column 3 is where DrawSlot's rows hold the mark, so a mark can change without its row being
// written again.
void WriteMark(Shell& shell, int row, const std::string& mark) {
  SelectColours(shell, shell.scheme.colourHighlight, shell.scheme.colourTitleBack);
  shell.screen().WriteAt(row, 3, mark);
}

// Writes one slot's row; false when its natal file cannot be read.
bool DrawSlot(Shell& shell, int slot, int row) {
  Console& screen = shell.screen();
  const auto at = static_cast<std::size_t>(slot);
  const std::string& name = shell.fileNames.names[at];
  const std::string& ext = shell.fileNames.extensions[at];
  SelectColours(shell, ColourRole::kTitle);
  TextReader natal;
  if (!shell.Check(natal.Open(shell.os.files, astro::NatalFileName(name)))) {
    // A natal file that cannot be opened is an expected case here: the row tells the user, and the
    // error code goes back to 0.
    shell.state.LastErrorCode = 0;
    // The "?" stands in column 2, which keeps column 3 free for a mark.
    screen.WriteAt(row, 1, " ? " + name + "." + ext + "  not a planner file");
    // A mark made on this entry survives the page being drawn again, and
    // shows where ENTER put it.
    if (MarkOf(shell, slot) == kMarked)
      WriteMark(shell, row, kMarked);
    else
      MarkOf(shell, slot) = kUnreadable;
    return false;
  }
  std::string person;
  // A natal file without a first line still counts as readable; its row just shows no person.
  if (!shell.Check(natal.ReadLine(person))) person.clear();
  natal.Close();
  if (person.size() > kPersonColumns) person.resize(kPersonColumns);
  screen.WriteAt(row, 1, "  " + MarkOf(shell, slot) + " " + name + "." + ext + "  " + person);
  screen.WriteAt(row, kSizeColumn, PlannerSizeText(ext));
  screen.WriteAt(row, kMonthColumn, PlannerMonthText(ext));
  return true;
}

void DrawPage(Shell& shell, int listTop) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kTitle);
  screen.ClearRows(kListFirstRow, kListLastRow);
  shell.state.LastErrorCode = 0;
  bool annotated = false;
  const int last = std::min<int>(listTop + kPageSize - 1, shell.fileNames.count);
  // DrawSlot has to stand before the ||: the other way round, the first readable slot would stop
  // the rest of the page from being drawn.
  for (int slot = listTop; slot <= last; ++slot)
    annotated = DrawSlot(shell, slot, kListFirstRow + slot - listTop) || annotated;
  // One readable natal file on this page is enough to leave the box out.
  if (annotated) return;
  SelectColours(shell, ColourRole::kNormal);
  for (std::size_t i = 0; i < kNoNatalFilesBox.size(); ++i)
    screen.WriteAt(kBoxTop + static_cast<int>(i), kBoxColumn, kNoNatalFilesBox[i]);
}

void ToggleMark(Shell& shell, const PickerPosition& at) {
  std::string& mark = MarkOf(shell, at.Current());
  // Both " " and "?" turn into the mark. A second ENTER leaves " ", which DrawSlot changes to "?"
  // when the page is drawn again and the natal file still cannot be opened.
  mark = mark == kMarked ? " " : kMarked;
  WriteMark(shell, at.pickerRow, mark);
}

// The typed name's field on row 6; the pattern changes only when the name
// holds a wildcard.
void ReadTypedPattern(Shell& shell, const std::string& firstKey, std::string& pattern) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(6, 1, MarkerGlyph);
  screen.WriteAt(6, 4, "░░░░░░░░░░░░"_cp);
  screen.WriteAt(6, 4, firstKey);
  // Upper case like the first key, as DOS would have read the name.
  std::string typed = UpperCase(firstKey + shell.keys().ReadLine(kTypedLength - 1, false));
  // Twelve characters hold a full DOS name: 8 + 1 + 3.
  if (typed.size() > kTypedLength) typed.resize(kTypedLength);
  // Without a wildcard the pattern stays as it was, yet PickerKeys still asks for a new listing.
  if (!HasWildcard(typed)) return;
  // "AB*" becomes "AB*.*", while "AB*.?07" stays as typed.
  if (typed.find('.') == std::string::npos) typed += ".*";
  pattern = TrimRight(typed);
}

enum class PickerEnd { kDone, kListAgain };

PickerEnd PickerKeys(Shell& shell, std::string& pattern) {
  Console& screen = shell.screen();
  // Each round starts from a fresh position, since the old one could lie beyond the end of a
  // shorter list.
  PickerPosition at;
  DrawPage(shell, at.listTop);
  for (;;) {
    DrawMarker(shell, at.pickerRow);
    const std::string key = UpperCaseKey(shell.keys().WaitKey());
    PickerMove move;
    if (key == KeyEsc) {
      AttentionBeep(shell);
      return PickerEnd::kDone;
    }
    if (MoveForKey(key, move)) {
      TakeMoveKey(shell, move, at, shell.fileNames.count, DrawPage);
    } else if (key == KeyEnter) {
      AttentionBeep(shell);
      // A position past the last entry has no file to mark.
      if (at.Current() <= shell.fileNames.count) ToggleMark(shell, at);
    } else if (StartsTypedName(key)) {
      AttentionBeep(shell);
      screen.ResetScrollArea();
      EraseMarker(shell, at.pickerRow);
      ReadTypedPattern(shell, key, pattern);
      return PickerEnd::kListAgain;
    } else {
      AlarmSound(shell);
    }
  }
}

}  // namespace

std::string PlannerSizeText(std::string_view extension) {
  const PlannerSize* size = extension.empty() ? nullptr : PlannerSizeOf(extension.front());
  if (!size) return {};
  std::string text(size->name);
  // Counts on a small first letter: 'b' - 'a' + 'A' is 'B', so "booklet" becomes "Booklet".
  text.front() = static_cast<char>(text.front() - 'a' + 'A');
  return text;
}

std::string_view PlannerMonthText(std::string_view extension) {
  if (extension.size() < 2) return {};
  // The last two characters carry the month: an extension ending in "07" gives 7, offset 63 and so
  // "July     ".
  const int month = RoundedWhole(TypedValue(extension.substr(extension.size() - 2)));
  if (month < 0 || month > 12) return {};
  return kMonths.substr(static_cast<std::size_t>(month) * kMonthWidth, kMonthWidth);
}

void PlannerPicker(Shell& shell, std::string& pattern, std::string_view title) {
  Console& screen = shell.screen();
  for (;;) {
    screen.ResetScrollArea();
    ListPlannerArchive(shell, pattern);
    if (shell.fileNames.count == 0) {
      // The archiver's word on the names went with the screen it wrote on.
      TroubleBox(shell, shell.fileNames.namesLeftOut
                            ? "find planners to print (names DOS cannot hold are left out)"
                            : "find planners to print");
      return;
    }
    SortPlannerNames(shell.fileNames);
    DrawFrame(shell, title);
    const PickerEnd end = PickerKeys(shell, pattern);
    // Needed on both ways out, because DrawFrame narrowed the area to the list rows.
    screen.ResetScrollArea();
    if (end == PickerEnd::kDone) return;
  }
}

}  // namespace orbidex
