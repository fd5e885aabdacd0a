// A print action: row 1 says so while the printer takes no bytes, and the
// port is handed back when the action ends.
#include "print/print_action.h"

#include <gtest/gtest.h>

#include <string>

#include "print/printer_channel.h"
#include "print/printer_trouble.h"
#include "support/headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

TEST(PrintAction, RowOneSaysThePrinterIsNotRespondingWhileAWriteWaits) {
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  ApplyColourScheme(shell);
  SelectJobTextColours(shell, ColourRole::kTitle);
  shell.screen().ClearScreen();
  shell.screen().Locate(7, 12);
  std::string during;
  std::string coloursDuring;
  hs.printer.WaitOnWrite(0, [&] {
    during = hs.screen().Text(1);
    coloursDuring = hs.ColoursAt(1, 1);
  });
  {
    const PrintAction action(shell);
    PrintText(shell, "x");
    EXPECT_EQ(during.substr(0, 27), "Printer is not responding. ");
    EXPECT_EQ(coloursDuring, "14/4");  // the printer messages' colours
    EXPECT_EQ(hs.screen().Text(1), std::string(80, ' '));
    EXPECT_EQ(hs.ColoursAt(1, 1), "15/1");  // blanked in the job's colours
    EXPECT_EQ(hs.screen().Row(), 7);
    EXPECT_EQ(hs.screen().Column(), 12);
    EXPECT_EQ(hs.screen().Foreground(), 15);
  }
  // No action, no watcher: a wait outside one shows nothing.
  during.clear();
  hs.printer.WaitOnWrite(1, [&] { during = hs.screen().Text(1); });
  PrintText(shell, "y");
  EXPECT_EQ(during, std::string(80, ' '));
  EXPECT_EQ(hs.printer.bytes, "xy");
}

TEST(PrintAction, EndingGivesUpWhatIsUnsentAndForgetsTheActionsState) {
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  hs.printer.FailWrite(0, 24, 2);
  {
    const PrintAction action(shell);
    PrintText(shell, "first");  // the module handler only records it
    shell.print.LoadedPlannerFont = "B";
    shell.print.PrintCancelled = true;
  }
  EXPECT_EQ(hs.printer.dropped, 3u);
  EXPECT_FALSE(hs.printer.HasUnsent());
  EXPECT_TRUE(shell.print.LoadedPlannerFont.empty());
  EXPECT_FALSE(shell.print.PrintCancelled);
  {
    const PrintAction action(shell);
    PrintText(shell, "second");
  }
  EXPECT_EQ(hs.printer.Streams(), (std::vector<std::string>{"fi", "second", ""}));
}

}  // namespace
}  // namespace orbidex
