#include "print/planner_print_job.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "platform/removed_on_signal.h"
#include "print/archive_lock.h"
#include "print/archiver_command.h"
#include "print/esc_interruption.h"
#include "print/output_check.h"
#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "print/softfont_download.h"
#include "print/typed_number.h"
#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

// A record that keeps lacking its CR LF is given up on after this many
// rereads and printed as it was read.
constexpr int kMostRereads = 9;

struct PlannerJob {
  std::string fileName;
  std::string sizeLetter;
  // Empty for a size letter the job has no set-up for: bare lines.
  std::string_view leftPosition;
  std::string_view rightPosition;
  std::string_view foldLine;
  RawFile file;
  bool opened = false;
  bool extracted = false;  // this call took the file out of the archive
  // The extracted file, deleted should a signal end the program mid-job.
  std::optional<RemovedOnSignal> removedOnSignal;
  int crlfRereads = 0;
};

// A number as the shell writes it into a sentence: a blank where a minus
// sign would stand, and a blank after it.
std::string ShellNumber(int value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

std::string Ask(Shell& shell, std::string_view question) {
  shell.screen().Write(question);
  return shell.keys().ReadLine();
}

void SendUnlessEmpty(Shell& shell, std::string_view text) {
  if (!text.empty()) PrintText(shell, text);
}

bool HasLineEnd(const std::string& record) {
  return record.size() == kPlannerRecordBytes && record.ends_with(kPrinterLineEnd);
}

// Reads record r (from 1) by its number and sends its text with CR LF.
void SendRecord(Shell& shell, PlannerJob& job, int record) {
  const auto offset = static_cast<std::int64_t>(record - 1) * kPlannerRecordBytes;
  std::string bytes;
  for (int rereads = 0;; ++rereads) {
    // A failed read has been reported by PrinterTrouble and is read again
    // without an "@"; the disk-media count already holds it.
    const bool read = shell.Check(job.file.ReadAt(offset, kPlannerRecordBytes, bytes));
    if (read && HasLineEnd(bytes)) {
      PrintText(shell, bytes);
      return;
    }
    if (rereads == kMostRereads || shell.print.PrintCancelled) break;
    if (read) {
      SelectColours(shell, ColourRole::kTitle);
      shell.screen().Write("@");
      ++job.crlfRereads;
    }
    // Lets ESC cancel a reread that will not end well.
    shell.keys().Pump();
  }
  bytes.resize(std::min<std::size_t>(bytes.size(), kPlannerLineWidth));
  bytes += kPrinterLineEnd;
  PrintText(shell, bytes);
}

void SendPage(Shell& shell, PlannerJob& job, int page) {
  for (int line = 1; line <= kPlannerPageLines; ++line)
    SendRecord(shell, job, (page - 1) * kPlannerPageLines + line);
}

void SendSheet(Shell& shell, PlannerJob& job, int side, int sheet) {
  const SheetPages pages = PagesOnSheet(side, sheet);
  SendUnlessEmpty(shell, job.leftPosition);
  SendPage(shell, job, pages.left);
  SendUnlessEmpty(shell, job.rightPosition);
  SendPage(shell, job, pages.right);
  if (side == kSideA && sheet == 1) SendUnlessEmpty(shell, job.foldLine);
  PrintText(shell, kFormFeed);
}

bool InCurrentDirectory(Shell& shell, const std::string& name) {
  UseModuleErrorHandler(shell);
  shell.state.LastErrorCode = 0;
  RawFile probe;
  return shell.Check(probe.Open(shell.os.files, name));
}

// What the trouble box says was tried when the archiver did not deliver
// the planner: a member it found but could not unpack is told as such.
std::string NotAvailableAction(int status, const std::string& fileName) {
  switch (ExtractFailureOfStatus(status)) {
    case ExtractFailure::kUnknownMethod: return "unpack " + fileName + " (unknown packing method)";
    case ExtractFailure::kDamaged: return "unpack " + fileName + " (damaged in the archive)";
    case ExtractFailure::kOther: break;
  }
  return "find file " + fileName;
}

// The planner file in the current directory, taken out of the archive when
// it is not there; false (after the trouble box) when it cannot be had.
// Runs before the job sends its first byte, so that a planner that cannot
// be had leaves the printer as it was.
bool MakeAvailable(Shell& shell, PlannerJob& job) {
  if (InCurrentDirectory(shell, job.fileName)) return true;
  Console& screen = shell.screen();
  const int row = screen.Row();
  // The archiver's own messages show below the job's text.
  screen.SetScrollArea(10, kRows);
  screen.Locate(10, 1);
  screen.ShowCursor(false);
  shell.keys().Present();
  int status = 0;
  {
    // No builder writes the archive, or a loose planner of this name,
    // while the file is taken out.
    FileLock lock;
    if (LockPlannerArchive(shell, lock))
      status = RunArchiverCall(shell, ArchiveTask::kExtract, job.fileName);
  }
  SelectColours(shell, ColourRole::kTitle);
  screen.ClearScrollArea();
  screen.SetScrollArea(1, 15);
  screen.Locate(row, 1);
  if (!InCurrentDirectory(shell, job.fileName)) {
    screen.ResetScrollArea();
    TroubleBox(shell, NotAvailableAction(status, job.fileName));
    return false;
  }
  job.extracted = true;
  std::string hostPath;
  if (shell.os.files.Resolve(job.fileName, hostPath) == 0) job.removedOnSignal.emplace(hostPath);
  return true;
}

bool OpenPlannerFile(Shell& shell, PlannerJob& job) {
  shell.state.LastErrorCode = 0;
  if (!shell.Check(job.file.Open(shell.os.files, job.fileName))) {
    // Found a moment ago but gone or unreadable now: one message, not one
    // printer message for every line.
    shell.screen().ResetScrollArea();
    TroubleBox(shell, "read " + job.fileName);
    return false;
  }
  job.opened = true;
  return true;
}

// Sheets first to last of one side; those outside 1 to 20 are skipped.
void PrintRun(Shell& shell, PlannerJob& job, int side, int first, int last) {
  Console& screen = shell.screen();
  UsePrinterTrouble(shell);
  EscTrapOn(shell);
  int row = screen.Row();
  screen.ResetScrollArea();
  ShowPrintingStatusLine(shell);
  screen.SetScrollArea(1, 15);
  screen.Locate(row, 1);
  SelectColours(shell, ColourRole::kTitle);
  const std::string letter = side == kSideA ? "A" : "B";
  screen.WriteLine("Printing side " + letter + " of " + job.fileName + ", sheet number:");

  for (int sheet = std::max(first, 1); sheet <= std::min(last, kPlannerSheets); ++sheet) {
    SelectColours(shell, ColourRole::kTitle);
    if (shell.print.PrintCancelled) break;
    screen.Write(ShellNumber(sheet));
    shell.keys().Present();
    SendSheet(shell, job, side, sheet);
  }

  EscTrapOff(shell);
  row = screen.Row();
  SelectColours(shell, ColourRole::kStatusLine);
  screen.ClearRows(kRows, kRows);
  screen.Locate(row, 1);
  SelectColours(shell, ColourRole::kTitle);
  screen.NewLine();
  AttentionBeep(shell);
  shell.keys().DiscardWaiting();
}

// The runs of one side until the user lets it go; false when the planner
// file could not be had and the job ends.
bool RunSide(Shell& shell, PlannerJob& job, int side) {
  Console& screen = shell.screen();
  const std::string letter = side == kSideA ? "A" : "B";
  for (;;) {
    screen.WriteLine("Printing goes from sheet 1 to sheet " + std::to_string(kPlannerSheets) + ".");
    screen.Write("Restart at what sheet of side " + letter);
    const std::string restart = Ask(shell, " (press ENTER for all, type 0 for none): ");
    if (restart == "0") return true;
    int first = 1;
    int last = kPlannerSheets;
    if (!restart.empty()) {
      first = RoundedWhole(TypedValue(restart));
      const std::string count = Ask(shell, "How many (press ENTER for all): ");
      if (!count.empty()) last = RoundedWhole(first + TypedValue(count) - 1);
    }
    if (!job.opened && !OpenPlannerFile(shell, job)) return false;
    PrintRun(shell, job, side, first, last);
    if (shell.print.PrinterLost) return false;
    if (restart.empty()) return true;
  }
}

// One copy: side A, the flip pause, side B, and the reread counts. False
// when the job ends early.
bool PrintCopy(Shell& shell, PlannerJob& job, int copy) {
  Console& screen = shell.screen();
  screen.ClearScrollArea();
  shell.print.DiskRereadCount = 0;
  job.crlfRereads = 0;
  screen.WriteLine("Set printer to eject pages face up to print copy" + ShellNumber(copy) + " of " +
                   job.fileName);
  screen.WriteLine(" (for proper printing, use BOTTOM OUTPUT TRAY)");
  shell.keys().DiscardWaiting();
  const std::string start =
      Ask(shell, "Press ENTER to print side A else enter B to print side B only.");
  for (int side = UpperCase(start) == "B" ? kSideB : kSideA; side <= kSideB; ++side) {
    if (!RunSide(shell, job, side)) return false;
    if (side == kSideA) OutputCheck(shell, job.sizeLetter);
  }

  UseModuleErrorHandler(shell);
  ClickSound(shell);
  screen.NewLine();
  if (shell.print.DiskRereadCount > 0)
    screen.WriteLine("* " + ShellNumber(shell.print.DiskRereadCount) +
                     "rereads after disk media errors!");
  if (job.crlfRereads > 0)
    screen.WriteLine("@ " + ShellNumber(job.crlfRereads) + "rereads after missing CR+LF!");
  shell.keys().DiscardWaiting();
  Ask(shell, "Remove finished output from printer.  Press ENTER.");
  screen.ClearScrollArea();
  return true;
}

void SetUpSize(Shell& shell, PlannerJob& job) {
  const PlannerSize* size = job.sizeLetter.size() == 1 ? PlannerSizeOf(job.sizeLetter[0]) : nullptr;
  if (job.sizeLetter != shell.print.LoadedPlannerFont) {
    shell.print.LoadedPlannerFont = job.sizeLetter;
    if (size) LoadSoftfont(shell, size->softfont);
  }
  if (!size) return;
  UseModuleErrorHandler(shell);
  PrintText(shell, std::string(size->pageSetUp) + std::string(kSelectSoftfont));
  job.leftPosition = size->leftPage;
  job.rightPosition = size->rightPage;
  job.foldLine = size->foldLine;
}

void EndJob(Shell& shell, PlannerJob& job) {
  if (job.opened) job.file.Close();
  if (job.extracted) {
    // Not while a builder has its new planner of this name beside the
    // archive; after a wait that ran out the copy goes all the same.
    FileLock lock;
    LockPlannerArchive(shell, lock);
    shell.Check(shell.os.files.Delete(job.fileName));
  }
  job.removedOnSignal.reset();
  shell.screen().ResetScrollArea();
  UseModuleErrorHandler(shell);
}

}  // namespace

void PlannerPrintJob(Shell& shell, std::string_view fileName) {
  shell.state.MenuOnScreen = -1;
  ClickSound(shell);
  shell.keys().DiscardWaiting();

  PlannerJob job;
  job.fileName = fileName;
  if (const char letter = SizeLetterOfName(fileName)) job.sizeLetter = std::string(1, letter);
  if (!MakeAvailable(shell, job)) {
    EndJob(shell, job);
    return;
  }
  SetUpSize(shell, job);
  // A printer that cannot be used is told once; the job asks nothing more.
  if (!PrinterUsable(shell)) {
    EndJob(shell, job);
    return;
  }

  Console& screen = shell.screen();
  SelectJobTextColours(shell, ColourRole::kTitle);
  screen.ClearScreen();
  screen.SetScrollArea(1, 15);
  screen.NewLine();
  screen.NewLine();
  screen.WriteLine("Ready to print Orbidex planner for " + job.fileName);
  screen.NewLine();
  const std::string copies = Ask(shell, "How many copies (press ENTER for 1 copy)? ");
  const int copyCount = copies.empty() ? 1 : RoundedWhole(TypedValue(copies));
  for (int copy = 1; copy <= copyCount; ++copy)
    if (!PrintCopy(shell, job, copy)) break;
  EndJob(shell, job);
}

}  // namespace orbidex
