#include "archive/archive_listing.h"

#include "platform/dos_files.h"
#include "platform/errors.h"
#include "print/archiver_command.h"
#include "print/printer_trouble.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

constexpr std::string_view kListingFile = "PLANNERS.DIR";
// Every planner file holds 80 pages of 74 records of 52 bytes.
constexpr std::string_view kPlannerSize = "307840";
constexpr std::string_view kPlannerSizeWithComma = "307,840";
constexpr std::size_t kNameWindow = 12;

// The archivers' listing commands, by archiveMethod.
constexpr ArchiverCalls kListers = {{
    {"ARC", "PKARC", "-v"},
    {"LZH", "LHARC", ""},
    {"ZIP", "PKZIP", "-v"},
    {"ZOO", "ZOO", "-l"},
}};

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name around the dot at dot (0-based, never the first character).
// Some listings pad the name to eight characters before the dot; others
// show name, dot and extension together after a blank or at the start of
// the line.
std::string_view CandidateAround(std::string_view line, std::size_t dot) {
  std::size_t start = 0;
  if (line[dot - 1] == ' ') {
    start = dot >= 8 ? dot - 8 : 0;
  } else {
    const std::size_t blank = line.rfind(' ', dot - 1);
    start = blank == std::string_view::npos ? 0 : blank + 1;
  }
  return TrimBlanks(line.substr(start, kNameWindow));
}

}  // namespace

std::optional<std::string> PlannerNameOfListingLine(std::string_view line) {
  if (line.find(kPlannerSize) == std::string_view::npos &&
      line.find(kPlannerSizeWithComma) == std::string_view::npos)
    return std::nullopt;
  const std::string upper = UpperCase(line);
  std::size_t dot = upper.find('.');
  // A dot in the first column has no name before it.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string_view candidate = CandidateAround(upper, dot);
  // The first dot was a compression ratio's ("99.5%"): the name comes later.
  if (candidate.find('%') != std::string_view::npos) {
    dot = upper.find('.', dot + 1);
    if (dot == std::string::npos) return std::nullopt;
    candidate = CandidateAround(upper, dot);
  }
  // A name too long for the window has lost its dot; it names no planner.
  if (candidate.find('.') == std::string_view::npos) return std::nullopt;
  return std::string(candidate);
}

void ListPlannerArchive(Shell& shell, std::string_view pattern) {
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::Normal);
  screen.ClearScreen();
  SelectColours(shell, ColourRole::BlinkingAttention);
  screen.ShowCursor(false);
  screen.WriteAt(1, 21, WorkingBanner);
  shell.keys().Present();

  const DosFiles& files = shell.os.files;
  UseModuleErrorHandler(shell);
  shell.Check(files.Delete(kListingFile));  // a listing left from before
  shell.state.LastErrorCode = 0;
  RunArchiverCall(shell, kListers, pattern, kListingFile);

  shell.state.LastErrorCode = 0;
  FileNameTable& table = shell.fileNames;
  table.count = 0;
  table.listingCut = false;
  TextReader listing;
  if (shell.Check(listing.Open(files, kListingFile))) {
    std::string line;
    int rc = 0;
    while ((rc = listing.ReadLine(line)) == 0) {
      const std::optional<std::string> name = PlannerNameOfListingLine(line);
      if (!name) continue;
      // Planners past the table's capacity are left out.
      if (table.count >= FileNameTable::kCapacity) {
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
    if (rc != err::kInputPastEnd) shell.Check(rc);
    listing.Close();
  }
  shell.Check(files.Delete(kListingFile));
}

}  // namespace orbidex
