/*
 * Rebuilds shell.fileNames from a listing that the archiver writes to a temporary file. The old
 * listing is deleted, the archiver runs, and each line read is passed to PlannerNameOfListingLine,
 * which yields a name or nothing. The table is emptied before the listing is opened, so a failed
 * open leaves no planners rather than those of an earlier listing.
 */
#include "planners/planner_listing.h"

#include "archives/listed_planners.h"
#include "platform/dos_files.h"
#include "platform/errors.h"
#include "print/archiver_command.h"
#include "print/printer_trouble.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

constexpr std::string_view kListingFile = "PLANNERS.DIR";

}  // namespace

void ListPlannerArchive(Shell& shell, std::string_view pattern) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.ClearScreen();
  SelectColours(shell, ColourRole::kBlinkingAttention);
  screen.ShowCursor(false);
  screen.WriteAt(1, 21, WorkingBanner);
  shell.keys().Present();

  const DosFiles& files = shell.os.files;
  UseModuleErrorHandler(shell);
  shell.Check(files.Delete(kListingFile));  // a listing left from before
  // Having no old listing to delete is normal, so that error must not linger.
  shell.state.LastErrorCode = 0;
  const int status = RunArchiverCall(shell, ArchiveTask::kList, pattern, kListingFile);

  shell.state.LastErrorCode = 0;
  FileNameTable& table = shell.fileNames;
  table.count = 0;
  table.listingCut = false;
  table.namesLeftOut = status == kStatusNamesLeftOut;
  TextReader listing;
  if (shell.Check(listing.Open(files, kListingFile))) {
    std::string line;
    int rc = 0;
    while ((rc = listing.ReadLine(line)) == 0) {
      const std::optional<std::string> name = PlannerNameOfListingLine(line);
      if (!name) continue;
      // Planners past the table's capacity are left out.
      if (table.count >= FileNameTable::kCapacity) {
        // Set only when a planner turns up beyond a full table; an archive that fills it exactly
        // is not reported as cut.
        table.listingCut = true;
        continue;
      }
      const auto slot = static_cast<std::size_t>(++table.count);
      const std::size_t dot = name->find('.');
      table.names[slot] = FitText(std::string_view(*name).substr(0, dot), 8);
      table.extensions[slot] = FitText(std::string_view(*name).substr(dot + 1), 3);
      table.marks[slot] = " ";
      shell.keys().Pump();
    }
    // The end of the file also arrives as an error code and is not recorded.
    if (rc != err::kInputPastEnd) shell.Check(rc);
    listing.Close();
  }
  // Stands outside the if, so the deletion is tried even when the listing could not be opened.
  shell.Check(files.Delete(kListingFile));
}

}  // namespace orbidex
