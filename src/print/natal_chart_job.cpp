#include "print/natal_chart_job.h"

#include <string>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "astro/natal_file/natal_lines.h"
#include "natal/file_picker.h"
#include "print/job_screen.h"
#include "print/output_check.h"
#include "print/printer_channel.h"
#include "print/printer_prompt.h"
#include "print/printer_trouble.h"
#include "print/softfont_download.h"
#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

namespace {

constexpr std::size_t kSkippedLines = astro::kNatalChartLine - 1;
constexpr std::size_t kPageLines = astro::kChartPageLines;

// Every line of the natal file; false when it cannot be read or is
// shorter. Read before anything is printed, so a bad file costs one
// message instead of one printer message per missing line.
bool ReadChartLines(Shell& shell, std::string_view picked, std::vector<std::string>& lines) {
  shell.state.LastErrorCode = 0;
  lines.clear();
  return shell.Check(astro::ReadNatalLines(shell.os.files, picked, astro::kNatalFileLines,
                                           [&lines](int, const std::string& text) {
                                             lines.push_back(text);
                                             return true;
                                           }));
}

// One chart page from the 0-based line `first`, its lines each with CR LF,
// or the last one bare so that the page ends where it was set.
void PrintChartPage(Shell& shell, const std::vector<std::string>& lines, std::size_t first,
                    bool lastLineBare) {
  for (std::size_t i = first; i < first + kPageLines; ++i) {
    if (lastLineBare && i + 1 == first + kPageLines)
      PrintText(shell, lines[i]);
    else
      PrintLine(shell, lines[i]);
  }
}

void PrintSideA(Shell& shell, const std::vector<std::string>& lines) {
  // The right half first.
  PrintText(shell, ChartSetUp());
  PrintChartPage(shell, lines, kSkippedLines, true);
  PrintText(shell, kBookletSize.leftPage);
  PrintChartPage(shell, lines, kSkippedLines + kPageLines, true);
  PrintText(shell, kFormFeed);
}

void PrintSideB(Shell& shell, const std::vector<std::string>& lines) {
  PrintText(shell, kBookletSize.leftPage);
  PrintChartPage(shell, lines, kSkippedLines + 2 * kPageLines, false);
  PrintText(shell, kFormFeed);
}

void PrintChart(Shell& shell, const std::string& picked, const std::vector<std::string>& lines) {
  LoadSoftfont(shell, kBookletSize.softfont);
  if (!PrinterUsable(shell)) return;

  BeginJobScreen(shell, "Printing Orbidex natal chart for " + picked);
  shell.keys().Present();
  PrintSideA(shell, lines);

  ClickSound(shell);
  AttentionBeep(shell);
  shell.keys().DiscardWaiting();
  Console& screen = shell.screen();
  SelectColours(shell, ColourRole::kNormal);
  screen.NewLine();
  screen.NewLine();
  OutputCheck(shell, std::string(1, kBookletSize.letter));
  screen.NewLine();

  screen.ClearScrollArea();
  SelectColours(shell, ColourRole::kBlinkingAttention);
  screen.ShowCursor(false);
  screen.WriteAt(1, 21, PrintingBanner);
  screen.ResetScrollArea();
  shell.keys().Present();
  PrintSideB(shell, lines);
}

}  // namespace

void PrintNatalChart(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  SelectColours(shell, ColourRole::kNormal);
  shell.screen().WriteAt(25, 18, " ");
  std::string pattern = astro::NatalFileName("*");
  const std::string picked =
      FilePicker(shell, false, pattern, " enter filename for chart to print ");
  if (!picked.empty()) {
    const std::string fileName = astro::NatalFileName(picked);
    std::vector<std::string> lines;
    if (!ReadChartLines(shell, picked, lines))
      TroubleBox(shell, "read " + fileName);
    else if (PreparePrinterPrompt(shell, "Ready to print natal chart."))
      PrintChart(shell, picked, lines);
  }
  UseModuleErrorHandler(shell);
}

}  // namespace orbidex
