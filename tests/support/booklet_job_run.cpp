/*
 * Queues the keys a booklet print job will wait for, then lets the job run on the headless shell.
 * The fixture softfont is written first, so that the picker has a file to offer. Script calls must
 * come before the job and in the order of its prompts.
 */
#include "booklet_job_run.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "print_fixtures.h"
#include "ui/colours.h"

namespace orbidex::test {

BookletJobRun::BookletJobRun() {
  ApplyColourScheme(shell);
  hs.dir.Write("ZODIAC.07L", FixtureSoftfont());
}

void BookletJobRun::PickAndConfirm() {
  ScriptedKeys& script = hs.script();
  script.Type(KeyEnter);
  // Held back until the keyboard has been flushed once; typed earlier, this ENTER would be thrown
  // away before the printer prompt could read it.
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEnter);
}

void BookletJobRun::FlipWhenAsked() {
  hs.script()
      .When([this](const Console& c) {
        // Row 17 shows the diagram is up; the state is noted before the space is typed.
        if (c.Text(17).find("for booklet size") == std::string::npos) return false;
        printedBeforeFlip = hs.printer.bytes;
        bellsBeforeFlip = hs.display.bells;
        row3BeforeFlip = c.Text(3);
        return true;
      })
      .Type(" ");
}

void BookletJobRun::ExpectOneTroubleBoxAndNothingPrinted(const std::vector<std::string>& keys,
                                                         const std::string& action,
                                                         const std::function<void(Shell&)>& job) {
  for (const std::string& key : keys) hs.script().Type(key);
  hs.script().WhenRowShows(9, "I tried to " + action + " but").Type(KeyEnter);
  job(shell);
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_TRUE(hs.printer.writes.empty());
  EXPECT_EQ(hs.script().Discards(), 0);  // the printer prompt never came
  EXPECT_EQ(shell.handler, FailureHandler::kModule);
}

std::string BookletJobRun::PrintedAfterDownload() const {
  const std::string download = ExpectedDownload(FixtureSoftfont());
  const std::string& bytes = hs.printer.bytes;
  // Without the expected download in front, everything is returned uncut.
  return bytes.compare(0, download.size(), download) == 0 ? bytes.substr(download.size()) : bytes;
}

}  // namespace orbidex::test
