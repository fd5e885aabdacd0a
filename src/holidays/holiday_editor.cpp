/*
 * Edits the holiday table in memory in two alternating stages: DateStage picks or creates an
 * entry, then LineStage edits its two titles, until F3 leads to sorting and the save dialogue.
 * Both work on one Editing record. Its lastKey, the key that ended the latest field or message,
 * decides the next step, and Find and a refused swap replace it. ShowCurrentEntry must run before
 * a title is edited, because it also sets the weekday name that the title check reads.
 */
#include "holidays/holiday_editor.h"

#include <string>
#include <string_view>
#include <utility>

#include "holidays/date_arithmetic.h"
#include "holidays/holiday_dates.h"
#include "holidays/holiday_loading.h"
#include "holidays/holiday_saving.h"
#include "holidays/holiday_table.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/line_field_editor.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

using namespace orbidex::literals;

constexpr std::string_view kKeyHelp =
    "Orbidex(tm)        F3  done    F4  sort lines    F5  find text    F6  swap lines";
// The help text fills its 80-column row exactly, so a word made longer must be paid for with
// blanks.
static_assert(kKeyHelp.size() == 80);
constexpr std::string_view kTitleBar =
    " Holiday date and title file editor.  Editing file: HOLIDAYS.DAT ";
constexpr std::string_view kSwapRefused =
    "Cannot swap, LINE 1 is too long to fit into LINE2.     Press ENTER. ";
constexpr std::string_view kTableFull =
    "No room for another date: the editor holds 999.     Press ENTER. ";
constexpr std::string_view kMarkerRefused =
    "999999 marks the end of HOLIDAYS.DAT and cannot be a date.     Press ENTER. ";

// Where a field is edited, and where the messages about its text go.
struct Field {
  int row;
  int column;
  int width;
  int messageRow;
};
// Row and column follow from the DrawBox calls: the text starts one row below the top of the box
// and two columns after its label. The label " DATE  " has 7 characters and its box starts on row
// 4, which gives row 5, column 9. The 0 is no row, since this field writes no messages.
constexpr Field kDateField{5, 9, 6, 0};
constexpr Field kLine1Field{9, 11, 42, 11};
constexpr Field kLine2Field{13, 11, 30, 15};
constexpr Field kFindField{19, 16, 30, 21};
// A message row runs from the field's column to the edge of the screen.
constexpr int kMessageCells = 70;

struct Editing {
  Shell& shell;
  HolidayTable& table;
  std::string lastKey;
  // What the date field held when it was last left by a key other than ESC; SelectByDate looks it
  // up and gives it to a new entry.
  std::string rememberedDate;
  std::string rememberedFind;
  // Belongs to the entry last shown, not to the current slot number, and is six blanks when that
  // entry has no date.
  std::string weekdayName;

  HolidayEntry& Current() { return table.slots[static_cast<std::size_t>(table.current)]; }
  Console& screen() { return shell.screen(); }
};

std::string Repeated(std::string_view glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// A framed field: the label in the indent's width on the middle row, the
// note after the frame.
void DrawBox(Console& screen, int top, std::string_view label, int width, std::string_view note) {
  const std::string indent(label.size(), ' ');
  screen.WriteAt(
      top, 1, indent + std::string("┌"_cp) + Repeated("─"_cp, width) + std::string("┐"_cp) + " ");
  screen.WriteAt(top + 1, 1,
                 std::string(label) + std::string("│"_cp) +
                     std::string(static_cast<std::size_t>(width), ' ') + std::string("│"_cp) +
                     std::string(note));
  screen.WriteAt(
      top + 2, 1,
      indent + std::string("└"_cp) + Repeated("─"_cp, width) + std::string("┘"_cp) + " ");
}

void DrawEditorScreen(Shell& shell) {
  Console& screen = shell.screen();
  screen.ResetScrollArea();
  SelectColours(shell, ColourRole::kPageEmphasis);
  screen.ClearScreen();
  SelectColours(shell, ColourRole::kPage);
  screen.WriteAt(1, 1, kKeyHelp);
  SelectColours(shell, ColourRole::kAttention);
  screen.WriteAt(2, 1, kTitleBar);
  SelectColours(shell, ColourRole::kPage);
  screen.WriteAt(4, 54, " type the date desired or ");
  screen.WriteAt(5, 54, "  use " + std::string(GlyphUp) + " for previous date ");
  screen.WriteAt(6, 54, "  use " + std::string(GlyphDown) + " for next date     ");
  screen.WriteAt(7, 9, "YrMoDa");
  screen.WriteAt(7, 54, " then press ENTER to edit ");
  SelectColours(shell, ColourRole::kPageEmphasis);
  DrawBox(screen, 4, " DATE  ", 6, " ");
  DrawBox(screen, 8, " LINE 1  ", 42, " 42 characters maximum");
  DrawBox(screen, 12, " LINE 2  ", 30, " 30 characters maximum");
  DrawBox(screen, 18, " FIND STRING  ", 30, " 30 characters maximum");
}

void ShowCurrentEntry(Editing& ed) {
  Console& screen = ed.screen();
  const HolidayEntry& entry = ed.Current();
  SelectColours(ed.shell, ColourRole::kAccent);
  screen.WriteAt(kLine1Field.row, kLine1Field.column, FitText(entry.line1, 42));
  screen.WriteAt(kLine2Field.row, kLine2Field.column, FitText(entry.line2, 30));
  if (entry.date.empty()) {
    ed.weekdayName = std::string(6, ' ');
    screen.WriteAt(5, 17, std::string(32, ' '));
    return;
  }
  const HolidayDate date = ReadDateText(entry.date);
  ed.weekdayName = WeekdayName(WeekdayIndex(DayNumber(date.year, date.month, date.day)));
  screen.WriteAt(5, 17, FitText(" " + ed.weekdayName, 11));
  screen.WriteAt(5, 27, "   " + FitText(DateInWords(date), 21));
}

std::string Edit(Editing& ed, const Field& field, std::string_view initial) {
  ed.screen().Locate(field.row, field.column);
  return LineFieldEdit(ed.shell, initial, field.width, ed.lastKey);
}

// A message on row 25 that stays until ENTER; ENTER is then the last key.
void RefuseUntilEnter(Editing& ed, std::string_view message, void (*sound)(Shell&)) {
  sound(ed.shell);
  SelectColours(ed.shell, ColourRole::kPage);
  ed.screen().WriteAt(25, 1, message);
  std::string key;
  do {
    key = ed.shell.keys().WaitKey();
    ClickSound(ed.shell);
  } while (key != KeyEnter);
  // The callers test lastKey after this. A swap refused in the date stage therefore goes on to the
  // title fields if the date field still held the entry's own date.
  ed.lastKey = KeyEnter;
  SelectColours(ed.shell, ColourRole::kAccent);
}

void Swap(Editing& ed) {
  HolidayEntry& entry = ed.Current();
  if (entry.line1.size() <= 30)
    std::swap(entry.line1, entry.line2);
  else
    RefuseUntilEnter(ed, kSwapRefused, ClickSound);
}

// Expects the text in upper case, as only the entries are converted here. Leaves the current slot
// alone when nothing matches.
bool FindFrom(Editing& ed, const std::string& text, int from) {
  for (int slot = from; slot <= ed.table.count; ++slot) {
    const HolidayEntry& entry = ed.table.slots[static_cast<std::size_t>(slot)];
    // The two lines as one text: a word split across them is found.
    if (UpperCase(entry.line1 + entry.line2).find(text) != std::string::npos) {
      ed.table.current = static_cast<std::int16_t>(slot);
      return true;
    }
  }
  return false;
}

void Find(Editing& ed) {
  const std::string text = UpperCase(Edit(ed, kFindField, ed.rememberedFind));
  ed.screen().WriteAt(kFindField.row, kFindField.column, text);
  // An empty text would match the first slot searched.
  if (text.empty()) return;
  ed.rememberedFind = text;
  // Starting after the current entry lets a repeated F5 step from match to match. With 10 entries
  // and slot 4 current, slots 5 to 10 are searched, then 0 to 10, so the current entry itself is
  // found last.
  int start = ed.table.current + 1;
  if (start >= ed.table.count) start = 0;
  const bool found = FindFrom(ed, text, start) || FindFrom(ed, text, 0);
  ed.screen().WriteAt(kFindField.messageRow, kFindField.column, found ? "  FOUND  " : "NOT FOUND");
}

// F4, F5 and F6 wherever they end a field that acts on them.
void ActOnCommandKey(Editing& ed) {
  if (ed.lastKey == KeyF6)
    Swap(ed);
  else if (ed.lastKey == KeyF5)
    Find(ed);
  else if (ed.lastKey == KeyF4)
    SortHolidayTable(ed.shell, ed.table);
}

// ENTER in the date field: the first entry of that date, or a new one in
// the blank slot.
void SelectByDate(Editing& ed) {
  HolidayTable& table = ed.table;
  // The blank slot is searched too. Its date is empty, so an empty date field picks the first
  // undated entry or, failing that, the blank slot.
  for (std::int16_t slot = 0; slot <= table.count; ++slot) {
    if (table.slots[static_cast<std::size_t>(slot)].date == ed.rememberedDate) {
      table.current = slot;
      return;
    }
  }
  // Saved, such an entry would read back as the end of the file.
  if (ed.rememberedDate == kHolidayEndMarker) {
    RefuseUntilEnter(ed, kMarkerRefused, AlarmSound);
    return;
  }
  if (table.Full()) {
    RefuseUntilEnter(ed, kTableFull, AttentionBeep);
    return;
  }
  // The order matters: Current() must mean the blank slot while the date is stored. With 12
  // entries, slot 12 gets the date and slot 13 becomes the blank one; the test for a full table
  // has made sure that it exists.
  table.current = table.count;
  ed.Current().date = ed.rememberedDate;
  ++table.count;
}

// Repeats until ENTER has picked the entry whose date was typed, or F3.
void DateStage(Editing& ed) {
  for (;;) {
    ShowCurrentEntry(ed);
    const std::string text = Edit(ed, kDateField, ed.Current().date);
    if (ed.lastKey != KeyEsc) ed.rememberedDate = text;
    // Copied because Find and a refused swap change lastKey. The branches go by the key that ended
    // the date field, while the test at the end of the loop sees the newer one.
    const std::string key = ed.lastKey;
    if (key == KeyPgUp || key == KeyUp) {
      if (ed.table.current > 0)
        --ed.table.current;
      else
        AlarmSound(ed.shell);
    } else if (key == KeyPgDn || key == KeyDown) {
      // Moving down may reach slot count, the blank slot, but not pass it.
      if (ed.table.current < ed.table.count)
        ++ed.table.current;
      else
        AlarmSound(ed.shell);
    } else if (key == KeyEnter) {
      SelectByDate(ed);
    } else if (key == KeyF5) {
      Find(ed);
    } else if (key == KeyF6) {
      Swap(ed);
    } else if (key == KeyF4) {
      SortHolidayTable(ed.shell, ed.table);
    } else if (key == KeyF3) {
      return;
    }
    if (ed.lastKey == KeyEnter && ed.Current().date == ed.rememberedDate) return;
  }
}

// A title line edited until its text passes the checks against the date.
std::string EditTitleLine(Editing& ed, const Field& field, std::string text) {
  Console& screen = ed.screen();
  for (;;) {
    text = Edit(ed, field, text);
    // The check runs whatever key ended the field, so even ESC or F3 gets out only once the text
    // passes. A rejected text is offered again as it was typed.
    const TitleCheck check = CheckTitleAgainstDate(text, ed.weekdayName);
    SelectColours(ed.shell, ColourRole::kPageEmphasis);
    screen.WriteAt(field.messageRow, field.column, std::string(kMessageCells, ' '));
    if (check.ok) break;
    std::string messages;
    for (const std::string& message : check.messages) messages += message;
    // Cut to the row, so that a long list never runs over the box below.
    SelectColours(ed.shell, ColourRole::kAttention);
    screen.WriteAt(field.messageRow, field.column, messages.substr(0, kMessageCells));
  }
  SelectColours(ed.shell, ColourRole::kAccent);
  return text;
}

// True when F3 has ended the editing.
bool LineStage(Editing& ed) {
  // SelectByDate may have moved to another entry just before the date stage ended, so the screen
  // and the weekday name are renewed first.
  ShowCurrentEntry(ed);
  if (ed.lastKey == KeyEnter) {
    std::string text = EditTitleLine(ed, kLine1Field, ed.Current().line1);
    // Stored before a command key is acted on, so that a swap, search or sort works with the new
    // text. ESC keeps the old title.
    if (ed.lastKey != KeyEsc) ed.Current().line1 = text;
    if (ed.lastKey == KeyEnter) {
      text = EditTitleLine(ed, kLine2Field, ed.Current().line2);
      if (ed.lastKey != KeyEsc) ed.Current().line2 = text;
    } else {
      ActOnCommandKey(ed);
    }
  } else {
    ActOnCommandKey(ed);
  }
  // Find may have run just above, so an F3 that ended the find field also counts here.
  if (ed.lastKey != KeyF3) return false;
  SortHolidayTable(ed.shell, ed.table);
  SaveHolidayTable(ed.shell, ed.table);
  return true;
}

}  // namespace

void HolidayEditor(Shell& shell) {
  std::optional<HolidayTable> table = LoadHolidayTable(shell);
  if (!table) return;
  DrawEditorScreen(shell);
  Editing ed{shell, *table, {}, {}, {}, {}};
  do {
    DateStage(ed);
  } while (!LineStage(ed));
}

}  // namespace orbidex
