/*
 * Reads HOLIDAYS.DAT line by line into a new table and offers to drop entries of past years on the
 * way. HolidayFileLines delivers the lines that are not blank, ReadEntry splits each into date and
 * titles, and LoadHolidayTable filters and stores them. Dropped entries are missing only from the
 * table; the file itself changes when the table is saved.
 */
#include "holidays/holiday_loading.h"

#include <string>
#include <string_view>

#include "holidays/holiday_dates.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "ui/colours.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

// The file's lines with something on them, up to the end of the file or a
// byte 26, whichever comes first.
class HolidayFileLines {
 public:
  HolidayFileLines(Shell& shell, TextReader& file) : shell_(shell), file_(file) {}

  bool Next(std::string& line) {
    while (!ended_) {
      const int rc = file_.ReadLine(line);
      if (rc != 0) {
        // A failing read would fail again: what was read so far is kept.
        if (rc != err::kInputPastEnd) shell_.Check(rc);
        // Stays set, so a later call returns false without reading the file again.
        ended_ = true;
        return false;
      }
      // Text before the byte 26 still counts as a line; the call after it reports the end.
      if (const std::size_t eof = line.find('\x1A'); eof != std::string::npos) {
        line.resize(eof);
        ended_ = true;
      }
      if (!TrimBlanks(line).empty()) return true;
    }
    return false;
  }

 private:
  Shell& shell_;
  TextReader& file_;
  bool ended_ = false;
};

struct FileEntry {
  HolidayEntry entry;
  bool endMarker = false;
};

FileEntry ReadEntry(std::string_view text) {
  HolidayLine line = ReadHolidayLine(text);
  // A line without a comma has no date field to speak of: all of it is
  // kept as a title, so that a save writes it back rather than dropping an
  // entry without lines.
  if (!line.endMarker && text.find(',') == std::string_view::npos)
    line = ReadHolidayLine("," + std::string(TrimLeftBlanks(text)));
  return {{std::move(line.date), std::move(line.line1), std::move(line.line2)}, line.endMarker};
}

void SayWhatWasLeftOut(Shell& shell, int leftOut) {
  Console& screen = shell.screen();
  screen.NewLine();
  screen.NewLine();
  screen.WriteLine("HOLIDAYS.DAT has more dates than the editor can hold (" +
                   std::to_string(HolidayTable::kMaxEntries) + ").");
  screen.WriteLine(leftOut == 1 ? std::string("The last date in the file is left out,")
                                : "The last " + std::to_string(leftOut) +
                                      " dates in the file are left out,");
  screen.WriteLine("and saving your changes would drop them from the file.");
  screen.Write("Press any key to go on. ");
  // Keys pressed during the reading must not dismiss the message before it is seen.
  shell.keys().DiscardWaiting();
  shell.keys().WaitKey();
}

}  // namespace

std::optional<HolidayTable> LoadHolidayTable(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  shell.state.LastErrorCode = 0;
  TextReader file;
  if (!shell.Check(file.Open(shell.os.files, kHolidaysFileName))) {
    TroubleBox(shell, "update HOLIDAYS.DAT holidays file,");
    return std::nullopt;
  }
  const int currentYear = shell.os.clock.Today().year;

  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kPage);
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.WriteAt(14, 1, "Reading HOLIDAYS.DAT file. ");

  HolidayTable table;
  // Taken before the first line is read, so that a save can notice a change made from then on.
  table.read = StampOf(shell.os.files, kHolidaysFileName);
  std::string purgeAnswer = "Y";
  HolidayFileLines lines(shell, file);
  std::string text;
  while (lines.Next(text)) {
    screen.Write(".");
    FileEntry read = ReadEntry(text);
    if (purgeAnswer == "Y" && DateOfPastYear(read.entry.date, currentYear)) {
      screen.NewLine();
      screen.NewLine();
      screen.WriteLine("The holidays file contains dates for years prior to " +
                       std::to_string(currentYear) + ".");
      screen.Write("Do you want these deleted?  (y/n) ==> ");
      purgeAnswer = shell.keys().ReadLine();
      if (UpperCase(purgeAnswer) == "Y") {
        bool more;
        // Skips the rest of this run of past dates, including the entry that raised the question.
        // The first line that is not of a past year ends the run and is stored below like any
        // other.
        while ((more = lines.Next(text))) {
          read = ReadEntry(text);
          if (!DateOfPastYear(read.entry.date, currentYear)) break;
        }
        // The file ended within the run, so read still holds an entry to be dropped.
        if (!more) break;
      }
    }
    // Tested before the table's limit, so that a marker is not counted as a date left out.
    if (read.endMarker) continue;
    if (table.Full()) {
      ++table.leftOut;
      continue;
    }
    table.slots[static_cast<std::size_t>(table.count++)] = std::move(read.entry);
  }
  file.Close();
  table.current = table.count > 0 ? static_cast<std::int16_t>(table.count - 1) : 0;
  if (table.leftOut > 0) SayWhatWasLeftOut(shell, table.leftOut);
  return table;
}

}  // namespace orbidex
