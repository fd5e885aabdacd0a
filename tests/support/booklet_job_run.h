// A print job of the booklet softfont run on a headless shell, as the
// natal chart and the questionnaire run: ENTER on the picker's first file,
// ENTER on the printer prompt, any key when the flip diagram asks for the
// sheet to be turned over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "headless.h"

namespace orbidex::test {

struct BookletJobRun {
  BookletJobRun();

  void PickAndConfirm();
  // Turns the sheet over once the booklet flip diagram is up, noting what
  // the printer, the bell and row 3 had then.
  void FlipWhenAsked();
  // The job given these keys in its picker must stop with one trouble box
  // for the action, before the printer prompt and before any output.
  void ExpectOneTroubleBoxAndNothingPrinted(const std::vector<std::string>& keys,
                                            const std::string& action,
                                            const std::function<void(Shell&)>& job);
  // What the printer received after the softfont download.
  std::string PrintedAfterDownload() const;

  HeadlessShell hs;
  Shell& shell = *hs.shell;
  std::string printedBeforeFlip;
  std::string row3BeforeFlip;
  int bellsBeforeFlip = -1;
};

}  // namespace orbidex::test
