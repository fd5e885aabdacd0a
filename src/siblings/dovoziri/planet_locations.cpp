#include "siblings/dovoziri/planet_locations.h"

#include <array>
#include <vector>

#include "platform/errors.h"
#include "siblings/astro/positions_file.h"
#include "siblings/common/base_names.h"
#include "siblings/common/file_texts.h"
#include "siblings/common/sibling_screen.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex::dovoziri {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The progress lines scroll between the heading and the summary row.
constexpr int kLogTop = 4;
constexpr int kLogBottom = 23;
constexpr int kNameWidth = 10;  // base name and two blanks

std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// Writes from the cursor on, breaking between words at the right edge and
// going on under the text column.
void WriteWrapped(Console& screen, std::string_view text) {
  while (!text.empty()) {
    if (screen.PendingWrap()) {
      screen.NewLine();
      screen.Write(std::string(kNameWidth, ' '));
    }
    const auto room = static_cast<std::size_t>(kColumns - screen.Column() + 1);
    if (text.size() <= room) {
      screen.Write(text);
      return;
    }
    std::size_t cut = text.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    screen.Write(text.substr(0, cut));
    screen.NewLine();
    screen.Write(std::string(kNameWidth, ' '));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

class ProgressScreen {
 public:
  explicit ProgressScreen(Shell& shell) : shell_(shell) {}

  void Start() {
    ShowBusyBanner(shell_);
    SelectColours(shell_, ColourRole::Normal);
    Console& screen = shell_.screen();
    screen.WriteAt(3, 1, " Planet locations for the persons in PLANNERS:");
    screen.SetScrollArea(kLogTop, kLogBottom);
    started_ = false;
  }

  // A new progress line: the name column, then what is being done.
  void Begin(std::string_view name, std::string_view text) {
    Console& screen = shell_.screen();
    SelectColours(shell_, ColourRole::Normal);
    if (started_) screen.NewLine();
    started_ = true;
    screen.Write(FitText(name, kNameWidth));
    WriteWrapped(screen, text);
    shell_.keys().Present();
  }

  void Done() { shell_.screen().Write(" done"); }

  // Why a line could not be processed, in the attention colours.
  void Fail(std::string_view reason) {
    Console& screen = shell_.screen();
    if (screen.Column() > kNameWidth + 1) WriteWrapped(screen, " ");
    SelectColours(shell_, ColourRole::Attention);
    WriteWrapped(screen, reason);
    SelectColours(shell_, ColourRole::Normal);
  }

  void Finish(const RunSummary& summary) {
    Console& screen = shell_.screen();
    screen.ResetScrollArea();
    shell_.keys().Pump();
    if (summary.failed == 0) {
      shell_.keys().Present();
      AttentionBeep(shell_);
      return;
    }
    SelectColours(shell_, ColourRole::Attention);
    screen.WriteAt(1, 21, FitText("  finished: see the reasons below", WorkingBanner.size()));
    std::string text = " " + std::to_string(summary.computed) + " of " +
                       std::to_string(summary.lines) + (summary.lines == 1 ? " line" : " lines") +
                       " of PLANNERS computed, " + std::to_string(summary.failed) +
                       " could not be.   Press any key. ";
    if (summary.lines == 0) text = " Nothing was computed.   Press any key. ";
    siblings::DrawKeyHelp(shell_, kRows, text);
    screen.ShowCursor(false);
    AttentionBeep(shell_);
    shell_.keys().DiscardWaiting();
    shell_.keys().WaitKey();
  }

 private:
  Shell& shell_;
  bool started_ = false;
};

}  // namespace

std::string PeriodText(int plannerMonth, int plannerYear) {
  if (plannerMonth < 1 || plannerMonth > 12) return "the whole year " + std::to_string(plannerYear);
  return std::string(kMonthNames[static_cast<std::size_t>(plannerMonth - 1)]) + " " +
         std::to_string(plannerYear);
}

bool LoadPerson(const DosFiles& files, std::string_view baseName, astro::NatalDetails& details,
                std::string& reason) {
  const std::string base = siblings::CanonicalBaseName(baseName);
  const std::string problem = siblings::BaseNameProblem(base);
  if (!problem.empty()) {
    reason = "not a base name (" + problem + ")";
    return false;
  }
  const std::string fileName = astro::NatalFileName(base);
  if (!files.Exists(fileName) || files.IsDirectory(fileName)) {
    reason = "no natal file " + fileName + ": enter the person's details first";
    return false;
  }
  std::string bytes;
  const int error = siblings::ReadWholeFile(files, fileName, bytes);
  if (error != 0) {
    reason = fileName + " cannot be read: " + siblings::ErrorText(error);
    return false;
  }
  astro::NatalFileContents contents = astro::ReadNatalFile(bytes);
  if (!contents.ok()) {
    reason = fileName + " cannot be used: " + LowerFirst(contents.error) +
             " Enter the person's details again.";
    return false;
  }
  details = contents.details;
  // The file's own name counts: a copied natal file makes its own planner.
  details.baseName = base;
  return true;
}

bool ComputeAndWritePositions(const DosFiles& files, const astro::NatalDetails& details,
                              std::string& reason) {
  astro::PlannerPositions positions;
  std::string error;
  if (!astro::ComputePlannerPositions(details, positions, error)) {
    reason = "the positions cannot be computed: " + LowerFirst(error);
    return false;
  }
  const std::string fileName = astro::PositionsFileName(details.baseName);
  const int result = files.ReplaceFile(fileName, astro::WritePositionsFile(positions));
  if (result != 0) {
    reason = fileName + " cannot be written: " + siblings::ErrorText(result);
    return false;
  }
  return true;
}

RunSummary PlanetLocationsProgram(Shell& shell) {
  const DosFiles& files = shell.os.files;
  RunSummary summary;
  ProgressScreen progress(shell);
  progress.Start();

  std::vector<std::string> lines;
  TextReader reader;
  int error = reader.Open(files, kBatchListName);
  if (error == 0) {
    std::string line;
    while ((error = reader.ReadLine(line)) == 0) lines.push_back(line);
    if (error == err::kInputPastEnd) error = 0;
  }
  reader.Close();
  if (error != 0) {
    progress.Begin(kBatchListName, "");
    progress.Fail("cannot be read: " + siblings::ErrorText(error) +
                  ". Choose the persons with \"Specify personal details\" or a batch list.");
    summary.failed = 1;
  } else if (lines.empty()) {
    progress.Begin(kBatchListName, "");
    progress.Fail("is empty: it names nobody to compute.");
    summary.failed = 1;
  }

  for (const std::string& line : lines) {
    ++summary.lines;
    shell.keys().Pump();  // F9 and F10 act between persons
    const std::string base = siblings::CanonicalBaseName(line);
    if (base.empty()) {
      progress.Begin("(blank)", "");
      progress.Fail("a line of PLANNERS that names nobody: nothing to compute");
      ++summary.failed;
      continue;
    }
    astro::NatalDetails details;
    std::string reason;
    if (!LoadPerson(files, base, details, reason)) {
      progress.Begin(base, "");
      progress.Fail(reason);
      ++summary.failed;
      continue;
    }
    progress.Begin(base,
                   "computing " + PeriodText(details.plannerMonth, details.plannerYear) + " ...");
    if (ComputeAndWritePositions(files, details, reason)) {
      progress.Done();
      ++summary.computed;
    } else {
      progress.Fail(reason);
      ++summary.failed;
    }
  }
  progress.Finish(summary);
  return summary;
}

}  // namespace orbidex::dovoziri
