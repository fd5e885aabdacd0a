/*
 * Turns the table into the bytes of HOLIDAYS.DAT and puts them in place of the old file.
 * SaveHolidayTable keeps a fixed order: confirm, lock, back up, replace, take a new stamp. A lock
 * that is not obtained, a failed backup of an existing file or a failed write ends it with a
 * TroubleBox and false.
 */
#include "holidays/holiday_saving.h"

#include "holidays/holiday_dates.h"
#include "platform/command_interpreter.h"
#include "platform/file_lock.h"
#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

constexpr std::string_view kBackupFailed =
    "copy HOLIDAYS.DAT to HOLIDAYS.BAK (nothing was saved, both files are as they were)";
constexpr std::string_view kWriteFailed =
    "write HOLIDAYS.DAT (nothing was saved, the old file is still there)";

constexpr std::string_view kBusy =
    "save HOLIDAYS.DAT: another run kept it in use (nothing was saved)";

std::string EntryLine(const HolidayEntry& entry) {
  if (entry.line1.empty()) return entry.date + "," + entry.line2;
  if (entry.line2.empty()) return entry.date + "," + entry.line1;
  return entry.date + "," + entry.line1 + "/" + entry.line2;
}

bool CopyToBackup(Shell& shell) {
  const Command copy{
      "COPY", {std::string(kHolidaysFileName), std::string(kHolidaysBackupName)}, ""};
  return shell.os.commands.Run(copy) == 0;
}

}  // namespace

std::string HolidayFileText(HolidayTable& table) {
  std::string text;
  for (std::int16_t i = 0; i < table.count; ++i) {
    HolidayEntry& entry = table.slots[static_cast<std::size_t>(i)];
    // Trimmed before the test below, so that titles of nothing but blanks count as empty and their
    // entry is left out.
    entry.line1 = TrimRight(entry.line1);
    entry.line2 = TrimRight(entry.line2);
    if (entry.line1.empty() && entry.line2.empty()) continue;
    text += EntryLine(entry) + "\r\n";
  }
  // The marker line is written even when no entry is, so the text is not empty.
  return text + std::string(kHolidayEndMarker) + ",null\r\n";
}

bool SaveHolidayTable(Shell& shell, HolidayTable& table) {
  Console& screen = shell.screen();
  screen.ClearScreen();
  screen.NewLine();
  screen.WriteLine("To save your changes to HOLIDAYS.DAT, press ENTER (else press ESC).");
  screen.WriteLine(" (The old HOLIDAYS.DAT file will be copied to file HOLIDAYS.BAK.)");
  if (table.leftOut > 0)
    screen.WriteLine(
        table.leftOut == 1
            ? std::string(" (The date left out when the file was read will not be written.)")
            : " (The " + std::to_string(table.leftOut) +
                  " dates left out when the file was read will not be written.)");
  // This only warns: the user can still confirm and replace the other run's file.
  if (StampOf(shell.os.files, kHolidaysFileName) != table.read) {
    screen.WriteLine(" HOLIDAYS.DAT was changed by another run after it was read here;");
    screen.WriteLine(" saving now replaces what that run saved.");
  }
  screen.NewLine();
  screen.NewLine();
  if (!ConfirmBox(shell)) return false;

  screen.Locate(6, 1);
  SelectColours(shell, ColourRole::kPage);
  // The backup and the new file are one step for any other run.
  FileLock lock;
  std::string path;
  if (shell.os.files.Resolve(kHolidaysFileName, path) == 0 &&
      lock.Take(path, {kLockWaitLimit,
                       [&] { screen.WriteLine(LockWaitingText(kHolidaysFileName)); }}) != 0) {
    TroubleBox(shell, kBusy);
    return false;
  }
  // Without the backup the old dates would be gone for good; when there is
  // no old file any more, there is nothing to keep.
  if (!CopyToBackup(shell) && shell.os.files.Exists(kHolidaysFileName)) {
    TroubleBox(shell, kBackupFailed);
    return false;
  }

  screen.NewLine();
  screen.Write("Writing HOLIDAYS.DAT file ");
  // One dot for each entry, all drawn before the write starts.
  for (std::int16_t i = 0; i < table.count; ++i) screen.Write(".");
  shell.state.LastErrorCode = 0;
  // Written beside the old file and renamed over it: a failed write leaves
  // the old file whole.
  if (!shell.Check(shell.os.files.ReplaceFile(kHolidaysFileName, HolidayFileText(table)))) {
    TroubleBox(shell, kWriteFailed);
    return false;
  }
  // Without the new stamp, a further save of this table would take its own write for a change by
  // another run.
  table.read = StampOf(shell.os.files, kHolidaysFileName);
  AttentionBeep(shell);
  return true;
}

}  // namespace orbidex
