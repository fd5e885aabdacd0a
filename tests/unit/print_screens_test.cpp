// The printing screens and the softfont download: the printer prompt, the
// "Loading softfont file" screen with its byte stream, and the output check
// with its flip diagrams.
#include <gtest/gtest.h>

#include <filesystem>

#include <array>
#include <string>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "print/output_check.h"
#include "print/printer_prompt.h"
#include "print/softfont_download.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/print_fixtures.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;

// n must not be negative: the cast would turn -1 into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A row of the screen: the text and blanks to column 80.
std::string Row(const std::string& text) {
  // The width is counted in bytes, so the text must hold one byte for a screen cell and at most 80
  // of them.
  return text + Blanks(80 - static_cast<int>(text.size()));
}

std::string Repeat(std::string_view glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// Keys for the yes/no buttons, typed once they have thrown away type-ahead.
void AnswerConfirmBox(HeadlessShell& hs, const std::string& key) {
  test::ScriptedKeys& script = hs.script();
  // Keys queued before the discard would be thrown away with the type-ahead. The condition is
  // already met once a shell has discarded keys, so this suits the first box of a fresh shell.
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(key);
}

TEST(PreparePrinterPrompt, AsksForLetterPaperUnderTheCentredTitle) {
  struct Case {
    std::string title;
    std::string row3;
  };
  // With an odd number of spare columns the extra blank goes to the right: the first title has 27
  // characters, leaving 53 blanks, split 26 and 27. The second has 46 and splits evenly, 17 and
  // 17.
  const Case cases[] = {
      {"Ready to print natal chart.", Blanks(26) + "Ready to print natal chart." + Blanks(27)},
      {"Ready to print `Help and license information'.",
       Blanks(17) + "Ready to print `Help and license information'." + Blanks(17)},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.title);
    HeadlessShell hs;
    ApplyColourScheme(*hs.shell);
    AnswerConfirmBox(hs, KeyEnter);
    EXPECT_TRUE(PreparePrinterPrompt(*hs.shell, tc.title));

    const Console& c = hs.screen();
    EXPECT_EQ(c.Text(3), tc.row3);
    EXPECT_EQ(c.Text(9),
              Blanks(13) + " Prepare your printer with 8-1/2 by 11 inch paper. " + Blanks(16));
    EXPECT_EQ(c.Text(11), Blanks(16) + " Press  ENTER  to proceed or  ESC  to exit. " + Blanks(20));
    // The cells are picked in pairs on both sides of a colour change. The row 9 message is 51
    // characters long after 13 blanks, so its colours must start at column 14 and end at 64, its
    // own outer blanks included.
    const std::pair<std::pair<int, int>, std::string> colours[] = {
        {{1, 1}, "15/1"},   {{3, 11}, "15/1"},  {{3, 70}, "15/1"},  {{9, 13}, "15/1"},
        {{9, 14}, "14/4"},  {{9, 64}, "14/4"},  {{9, 65}, "15/1"},  {{11, 16}, "15/1"},
        {{11, 17}, "14/4"}, {{11, 60}, "14/4"}, {{11, 61}, "15/1"}, {{20, 40}, "15/1"},
        {{23, 30}, "30/4"},  // the confirmation box's blinking YES
    };
    for (const auto& [at, expected] : colours)
      EXPECT_EQ(hs.ColoursAt(at.first, at.second), expected) << at.first << "," << at.second;
    EXPECT_EQ(c.Foreground(), 15);  // the title colours again
    EXPECT_EQ(c.Background(), 1);
    // Agreeing to print sends nothing by itself; the prompt only reports the answer through its
    // return value.
    EXPECT_TRUE(hs.printer.writes.empty());
  }
}

TEST(PreparePrinterPrompt, EscGivesUpWithoutPrinting) {
  HeadlessShell hs;
  AnswerConfirmBox(hs, KeyEsc);
  EXPECT_FALSE(PreparePrinterPrompt(*hs.shell, "Ready to print natal chart."));
  EXPECT_TRUE(hs.printer.writes.empty());
}

TEST(LoadSoftfont, ShowsTheFontNameCentredOnRow4) {
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  // The font has to exist before the load, since a missing one brings up a trouble box that waits
  // for a key.
  hs.dir.Write("ZODIAC.07L", test::FixtureSoftfont());
  LoadSoftfont(*hs.shell, "ZODIAC.07L");

  const Console& c = hs.screen();
  EXPECT_EQ(c.Text(4), Blanks(23) + "Loading softfont file ZODIAC.07L" + Blanks(25));
  // The coloured strip runs from column 21 to 58, which is three cells beyond the 32-character
  // message on either side (columns 24 to 55).
  EXPECT_EQ(hs.ColoursAt(4, 20), "7/0");
  EXPECT_EQ(hs.ColoursAt(4, 21), "14/4");
  EXPECT_EQ(hs.ColoursAt(4, 58), "14/4");
  EXPECT_EQ(hs.ColoursAt(4, 59), "7/0");
  EXPECT_EQ(c.Text(5), Blanks(80));
  // The last cell of the screen shows that the job's 7/0 has replaced the scheme's colours down to
  // the corner, not just around the message.
  EXPECT_EQ(hs.ColoursAt(25, 80), "7/0");
  EXPECT_FALSE(c.CursorVisible());
  EXPECT_EQ(hs.shell->print.JobTextColours.foreground, 7);
  EXPECT_EQ(hs.shell->print.JobTextColours.background, 0);
  EXPECT_EQ(hs.shell->handler, FailureHandler::kModule);
}

TEST(LoadSoftfont, SendsResetDeleteAndIdThenTheFileThenMakesItPermanent) {
  struct Case {
    const char* name;
    std::string fontDirectory;
    std::string fontFile;  // where the test puts it; empty: nowhere
    std::string font;
    std::string trouble;  // the row-9 action of a trouble box, if any
  };
  const std::string font = test::FixtureSoftfont();
  // The directory is put before the font name as it stands, so it must bring its own trailing
  // backslash: "FONTS\" and "ZODIAC.04P" give the path named in the trouble box.
  const Case cases[] = {
      {"current directory", "", "ZODIAC.07L", "ZODIAC.07L", ""},
      {"font directory", "FONTS\\", "FONTS/ZODIAC.05P", "ZODIAC.05P", ""},
      {"missing font", "FONTS\\", "", "ZODIAC.04P", "read FONTS\\ZODIAC.04P"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    HeadlessShell hs;
    hs.shell->options.fontDirectory = tc.fontDirectory;
    if (!tc.fontFile.empty()) hs.dir.Write(tc.fontFile, font);
    // The box opens inside LoadSoftfont, so its key must be scripted before the call.
    if (!tc.trouble.empty())
      hs.script().WhenRowShows(9, "I tried to " + tc.trouble + " but").Type(KeyEnter);
    LoadSoftfont(*hs.shell, tc.font);
    EXPECT_TRUE(hs.script().Finished());
    // A missing font does not cancel the download: the commands are still expected, with no font
    // bytes between them, and the error code is back at 0 once the box is answered.
    EXPECT_EQ(hs.printer.bytes, test::ExpectedDownload(tc.fontFile.empty() ? "" : font));
    EXPECT_EQ(hs.shell->state.LastErrorCode, 0);
  }
}

// The package's own fonts go out whole and unchanged, bytes 0, 26, 27 and
// all, between the reset and the permanence commands.
TEST(LoadSoftfont, ThePackagesFontsGoOutUnchanged) {
  for (const char* name : {"ZODIAC.07L", "ZODIAC.05P", "ZODIAC.04P", "ZODIAC.07P"}) {
    SCOPED_TRACE(name);
    const std::string font = test::PackageFile(name);
    // Without this check an empty file would pass, because the expected stream is built from the
    // same bytes. A failure here ends the test, so the remaining fonts are not tried.
    ASSERT_GT(font.size(), 4000u);
    HeadlessShell hs;
    hs.dir.Write(name, font);
    LoadSoftfont(*hs.shell, name);
    // Comparing inside EXPECT_TRUE keeps a mismatch from dumping two long binary streams into the
    // test log.
    EXPECT_TRUE(hs.printer.bytes == test::ExpectedDownload(font)) << "the stream differs";
  }
}

TEST(LoadSoftfont, EachDownloadResetsThePrinterAgain) {
  HeadlessShell hs;
  // Any bytes will do as a font here, since the file is copied without being interpreted.
  hs.dir.Write("ZODIAC.07P", "documentation font");
  hs.dir.Write("ZODIAC.07L", test::FixtureSoftfont());
  LoadSoftfont(*hs.shell, "ZODIAC.07P");
  LoadSoftfont(*hs.shell, "ZODIAC.07L");
  EXPECT_EQ(hs.printer.bytes, test::ExpectedDownload("documentation font") +
                                  test::ExpectedDownload(test::FixtureSoftfont()));
}

TEST(LoadSoftfont, PrinterFailuresDuringTheDownloadAndAfterIt) {
  // The reset goes through PrinterTrouble, which sends it again after
  // ENTER; the permanence command comes after the copy, under the module
  // handler, which only records the failure: the port still owes it and
  // sends it before the next bytes.
  HeadlessShell hs;
  ApplyColourScheme(*hs.shell);
  hs.dir.Write("ZODIAC.07L", "font");
  // The literal is split after \x1b because E is a hexadecimal digit and would otherwise be read
  // as part of the escape. "\x1b*c5F" needs no split, as * is not one.
  hs.printer
      .FailWriteHolding(
          "\x1b"
          "E",
          err::kDeviceFault)
      .FailWriteHolding("\x1b*c5F", err::kOutOfPaper);
  // One ENTER is scripted for two failures: only the reset may stop and ask.
  hs.script().WhenRowShows(1, "Printer is not ready.  Press ENTER to continue.").Type(KeyEnter);
  LoadSoftfont(*hs.shell, "ZODIAC.07L");
  EXPECT_TRUE(hs.script().Finished());
  const std::string reset =
      "\x1b"
      "E"
      "\x1b*c0F"
      "\x1b*c1D";
  // The reset appears once although it was tried twice, because a failed write adds nothing to the
  // bytes. The held permanence command is absent for the same reason.
  EXPECT_EQ(hs.printer.bytes, reset + "font");
  EXPECT_EQ(hs.shell->state.LastErrorCode, err::kOutOfPaper);
  EXPECT_TRUE(hs.printer.HasUnsent());
  EXPECT_EQ(hs.printer.Write("next"), 0);
  EXPECT_EQ(hs.printer.bytes, reset + "font\x1b*c5Fnext");
  EXPECT_EQ(hs.screen().Text(1), Blanks(80));
  EXPECT_EQ(hs.ColoursAt(1, 1), "7/0");  // blanked in the job's normal colours
  // substr counts from 0, so offset 23 is column 24. The message must survive the blanking of the
  // trouble line on row 1.
  EXPECT_EQ(hs.screen().Text(4).substr(23, 32), "Loading softfont file ZODIAC.07L");
}

// The flip diagrams as the rows 16 to 24 show them, built from their parts.
const std::string kWall("│"_cp);
const std::string kLine("─"_cp);

std::string Side(const std::string& inside) {
  // A side is 70 cells wide, 68 between two walls, and the padding relies on the glyphs being
  // single code page 437 bytes. The booklet caption takes 10 + 43 cells and gets 15 blanks; more
  // than 68 would make the count negative.
  return kWall + inside + Blanks(68 - static_cast<int>(inside.size())) + kWall;
}

std::string Edge(std::string_view left, int width, std::string_view right) {
  // The width leaves out the corners: 68 gives the 70 cells of Side, and 13 gives the 15 of the
  // inner box.
  return std::string(left) + Repeat(kLine, width) + std::string(right);
}

std::array<std::string, 9> Diagram(const std::string& caption,
                                   const std::array<std::string, 5>& beside) {
  // The inner box ends after 24 + 15 = 39 cells on each of its five rows, so the texts in beside
  // share one starting column and have 29 cells left. Element 0 stands by the top edge, 1 to 3 by
  // the walls and 4 by the bottom edge.
  const std::string box = Blanks(24);
  const std::string walls = box + kWall + Blanks(13) + kWall;
  return {Edge("┌"_cp, 68, "┐"_cp),
          Side(caption),
          Side(""),
          Side(box + Edge("┌"_cp, 13, "┐"_cp) + beside[0]),
          Side(walls + beside[1]),
          Side(walls + beside[2]),
          Side(walls + beside[3]),
          Side(box + Edge("└"_cp, 13, "┘"_cp) + beside[4]),
          Edge("└"_cp, 68, "┘"_cp)};
}

TEST(OutputCheck, ShowsTheWarningAndTheFlipDiagramForTheSize) {
  const auto booklet = Diagram(Blanks(10) + "for booklet size flip the paper length-wise",
                               {"", "", Blanks(5) + "<---flip--->", "", ""});
  const auto pocket = Diagram(Blanks(6) + "for pocket and wallet sizes flip the paper width-wise",
                              {Blanks(6) + "/|\\", Blanks(7) + "|", Blanks(6) + "flip",
                               Blanks(7) + "|", Blanks(6) + "\\|/"});
  struct Case {
    std::string size;
    // Null means that no diagram is expected and rows 16 to 24 stay blank; the warning text is
    // still checked.
    const std::array<std::string, 9>* diagram;
  };
  const Case cases[] = {
      {"B", &booklet}, {"P", &pocket}, {"W", &pocket}, {"Y", nullptr}, {"", nullptr}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.size);
    HeadlessShell hs;
    Shell& shell = *hs.shell;
    ApplyColourScheme(shell);
    Console& screen = hs.screen();
    // The order matters: the colours must be chosen before the clear that fills the screen with
    // them, and the cursor's row 3 decides that the text lands on rows 4 to 8. The scroll area
    // ends at 15, just above the diagram.
    SelectColours(shell, ColourRole::kTitle);
    screen.ClearScreen();
    screen.SetScrollArea(1, 15);
    screen.Locate(3, 1);

    // Indexed by screen row, so element 0 stays unused.
    std::array<std::string, 25> shown;
    std::string lowerColours;
    bool cursorShown = true;
    // The diagram is gone by the time OutputCheck returns, so the screen is copied while it waits
    // for a key. The "q" then ends the wait, though the text asks for ENTER.
    hs.script()
        .When([&](const Console& c) {
          for (int r = 1; r <= 24; ++r) shown[static_cast<std::size_t>(r)] = c.Text(r);
          lowerColours =
              hs.ColoursAt(16, 1) + " " + hs.ColoursAt(24, 70) + " " + hs.ColoursAt(16, 71);
          cursorShown = c.CursorVisible();
          return true;
        })
        .Type("q")
        .Type("w");  // typed ahead: not passed on either
    OutputCheck(shell, tc.size);

    EXPECT_EQ(shown[3], Blanks(80));
    EXPECT_EQ(shown[4], Row("C H E C K   O U T P U T   F O R   R E A S O N A B L N E S S  ! ! !"));
    EXPECT_EQ(shown[5], Row("If anything can go wrong, itt will.  (Grimby's Law)"));
    EXPECT_EQ(shown[6], Row("Sometimes printers double-feed -- it WILL happen -- really!"));
    EXPECT_EQ(shown[7], Blanks(80));
    EXPECT_EQ(shown[8],
              Row("Flip output stack, put back into printer.  Press ENTER to print side B."));
    for (int r = 16; r <= 24; ++r) {
      // Row 16 is element 0 and row 24 element 8; ten blanks fill the 70-cell diagram up to column
      // 80.
      const std::string expected =
          tc.diagram ? (*tc.diagram)[static_cast<std::size_t>(r - 16)] + Blanks(10) : Blanks(80);
      EXPECT_EQ(shown[static_cast<std::size_t>(r)], expected) << "row " << r;
    }
    // The first two cells are opposite corners of the diagram and the third is the column just
    // right of it, which must keep the title colours.
    EXPECT_EQ(lowerColours, tc.diagram ? "0/2 0/2 15/1" : "15/1 15/1 15/1");
    EXPECT_FALSE(cursorShown);

    // Both the characters and the colours of the diagram must be undone, or later output would
    // show a strip of 0/2.
    for (int r = 16; r <= 24; ++r) {
      EXPECT_EQ(screen.Text(r), Blanks(80)) << "row " << r;
      EXPECT_EQ(hs.ColoursAt(r, 1), "15/1");
      EXPECT_EQ(hs.ColoursAt(r, 80), "15/1");
    }
    EXPECT_EQ(screen.ScrollTop(), 1);
    EXPECT_EQ(screen.ScrollBottom(), 15);
    EXPECT_EQ(screen.Row(), 10);  // the row it stood on, and an empty line
    EXPECT_EQ(screen.Column(), 1);
    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_EQ(screen.Foreground(), 15);
    EXPECT_EQ(screen.Background(), 1);
    // An empty string means no key is waiting, so neither "q" nor "w" can answer whatever the
    // caller asks next.
    EXPECT_EQ(shell.keys().ReadKey(), "");
  }
}

}  // namespace
}  // namespace orbidex
