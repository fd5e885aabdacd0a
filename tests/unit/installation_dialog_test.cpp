/*
 * Runs the installation options dialog against a headless shell and checks the options record,
 * screen colours and text, tones and ORBIDEX.OPT it leaves behind. Each dialog run gets its own
 * HeadlessShell, which is started first, then given its whole key script, and only then passed to
 * InstallationOptionsDialog. Keys queued behind a barrier wait for a screen or script condition,
 * so the order of the queueing is the order in which the dialog must reach its questions. The
 * checks after the call read what the dialog left in the same shell. NormaliseDirectory is also
 * tested directly, without a shell.
 */
#include "options/installation_dialog.h"
#include "options/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/keys.h"
#include "support/headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

// The fields stand in the order of the questions. An empty field answers with ENTER alone:
// directories, archive name and method then stay at their defaults, while an empty colour answer
// means yes, even where the probe found no colour.
struct Answers {
  std::string colour;
  std::string programDirectory;
  std::string fontDirectory;
  std::string archiveName;
  std::string method;
};

// Types the five answers, then the key for the save question once it is
// asked (the box first throws away what was typed ahead).
void Answer(HeadlessShell& hs, const Answers& a, const std::string& saveKey) {
  test::ScriptedKeys& script = hs.script();
  // ENTER follows even an empty text, so five answers are sent whatever the case leaves out.
  // Changing this order would give answers to the wrong questions.
  for (const std::string* text :
       {&a.colour, &a.programDirectory, &a.fontDirectory, &a.archiveName, &a.method})
    script.TypeText(*text).Type(KeyEnter);
  // A count of one is enough because the shell is fresh and the save box makes the first discard.
  // A save key queued without this barrier would be thrown away with the typed-ahead keys.
  script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(saveKey);
}

// Looks at one row at a time, so a sentence that wraps onto a second row is not found; pass text
// that fits on one row.
bool ScreenShows(const Console& c, const std::string& text) {
  for (int row = 1; row <= kRows; ++row)
    if (c.Text(row).find(text) != std::string::npos) return true;
  return false;
}

// Only a lone n or N turns colour off. "no" and " n" both count as yes, and the probe's finding
// decides only which verdict is shown.
TEST(InstallationOptionsDialog, ColourAnswerSwitchesTheSchemeAtOnce) {
  struct Case {
    std::string answer;
    bool displayColour;  // what the probe found
    bool colour;
  };
  const Case cases[] = {
      {"n", true, false}, {"N", true, false}, {"", false, true},
      {"no", true, true}, {"y", false, true}, {" n", true, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE("'" + tc.answer + "'");
    HeadlessShell hs(tc.displayColour);
    hs.StartLikeTheShell();
    ASSERT_EQ(hs.shell->options.colourDisplay, tc.displayColour);
    const std::string verdict =
        tc.displayColour ? "Orbidex figures that you have color display capability."
                         : "Orbidex figures that you do not have color display capability.";
    // Queued before Answer, so the first question is checked before its answer is typed. rfind
    // with position 0 tests for a prefix, leaving the rest of the row free.
    test::ScriptedKeys& script = hs.script();
    // The question comes on a cleared screen in the status-line colours.
    script.When([&](const Console& c) {
      return c.Text(1) == std::string(80, ' ') && c.Text(2).rfind(verdict, 0) == 0 &&
             c.Text(3).rfind("Do you have a color display? (y/n) ", 0) == 0 &&
             hs.ColoursAt(1, 1) == "0/7";
    });
    // ESC declines the save, so the new scheme checked below comes from the answer alone.
    Answer(hs, {tc.answer, "", "", "", ""}, KeyEsc);
    InstallationOptionsDialog(*hs.shell);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(hs.shell->options.colourDisplay, tc.colour);
    EXPECT_EQ(hs.shell->scheme.colourPageBack, tc.colour ? 2 : 7);
    // The rest of the dialog is in the frame colours of the new scheme.
    EXPECT_EQ(hs.ColoursAt(1, 1), tc.colour ? "2/0" : "7/0");
    EXPECT_EQ(hs.shell->state.MenuOnScreen, -1);
  }
}

TEST(InstallationOptionsDialog, AnswersTakeEffectAsTheyAreTyped) {
  struct Case {
    Answers answers;
    std::string programDirectory;
    std::string fontDirectory;
    std::string archiveName;
    std::string method;
  };
  // "zip" and "PKZIP" both give ZIP, and "pkarc" gives ARC, but the match is not on part of a
  // name: "WINZIP", "PKUNZIP" and "ZI" end as LZH, the method a fresh shell starts with.
  const Case cases[] = {
      {{"", "d:\\orbidex", "", "", "zip"}, "D:\\ORBIDEX\\", "", "PLANNERS", "ZIP"},
      {{"", "", "c:fonts", "my plans", "PKZIP"}, "", "C:\\FONTS\\", "MY PLANS", "ZIP"},
      {{"", "", "", "", "WINZIP"}, "", "", "PLANNERS", "LZH"},
      {{"", "", "", "", "arc"}, "", "", "PLANNERS", "ARC"},
      {{"", "", "", "", "pkarc"}, "", "", "PLANNERS", "ARC"},
      {{"", "", "", "", "LHARC"}, "", "", "PLANNERS", "LZH"},
      {{"", "", "", "", "zoo"}, "", "", "PLANNERS", "ZOO"},
      {{"", "", "", "", "PKUNZIP"}, "", "", "PLANNERS", "LZH"},
      {{"", "", "", "", "LHA"}, "", "", "PLANNERS", "LZH"},
      {{"", "", "", "", "ZI"}, "", "", "PLANNERS", "LZH"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.answers.method + " " + tc.answers.programDirectory);
    HeadlessShell hs;
    hs.StartLikeTheShell();
    Answer(hs, tc.answers, KeyEsc);
    InstallationOptionsDialog(*hs.shell);
    const OptionsRecord& o = hs.shell->options;
    EXPECT_EQ(o.programDirectory, tc.programDirectory);
    EXPECT_EQ(o.fontDirectory, tc.fontDirectory);
    EXPECT_EQ(o.archiveName, tc.archiveName);
    EXPECT_EQ(o.archiveMethod, tc.method);
    EXPECT_EQ(o.optionsVersion, "1.9");
  }
}

TEST(InstallationOptionsDialog, ShowsTheCurrentValues) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  test::ScriptedKeys& script = hs.script();
  script.TypeText("n").Type(KeyEnter);
  // With the defaults nothing stands between the quotes.
  script.When([](const Console& c) {
    // The last condition wants the prompt on the cursor's row, so ENTER is held until the dialog
    // is really waiting for this answer.
    return ScreenShows(c, "The program directory currently specified is `'.") &&
           ScreenShows(
               c, "Enter a new program directory name (just press ENTER to keep the same name):") &&
           c.Text(c.Row()).rfind("==> ", 0) == 0;
  });
  script.Type(KeyEnter);
  script.When([](const Console& c) {
    return ScreenShows(c, "The font directory currently specified is `'.");
  });
  script.Type(KeyEnter);
  script.When([](const Console& c) {
    return ScreenShows(c, "the file name currently specified is `PLANNERS'.");
  });
  script.Type(KeyEnter);
  script.When([](const Console& c) {
    return ScreenShows(c,
                       "The current archive method is LZH.  Orbidex handles ARC, LZH, ZIP and ZOO");
  });
  script.Type(KeyEnter);
  // The text alone could be on screen before the typed-ahead keys are discarded, so the barrier
  // waits for the discard as well. YES must already be showing as the preset answer.
  script.When([&script](const Console& c) {
    return script.Discards() >= 1 &&
           ScreenShows(c, "If you want to save the above options, press ENTER (else press ESC).") &&
           c.Text(23, 30, 3) == "YES";
  });
  script.Type(KeyEsc);
  InstallationOptionsDialog(*hs.shell);
  EXPECT_TRUE(script.Finished());
}

TEST(InstallationOptionsDialog, SaveOnlyWhenConfirmed) {
  struct Case {
    Answers answers;
    std::string saveKey;
    std::string fileAfter;  // empty: the file keeps what it had
  };
  // A saved file is one line that replaces both old ones. /M appears only in the case that answers
  // n to colour, and directories are written in their normalised form.
  const Case cases[] = {
      {{"", "", "", "", ""}, KeyEnter, "/A:PLANNERS/E:/F:/Z:LZH/V:1.9\r\n"},
      {{"n", "c:\\orbidex", "c:\\fonts", "", "zip"},
       KeyEnter,
       "/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:1.9\r\n"},
      {{"n", "c:\\orbidex", "", "", "zip"}, KeyEsc, ""},
  };
  const std::string before = "/Z:ARC\r\n/A:OLD\r\n";
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.fileAfter);
    HeadlessShell hs;
    hs.StartLikeTheShell();
    // Written after the shell has started, so OLD and ARC are not in the options: the first case
    // saves PLANNERS and LZH, the defaults.
    hs.dir.Write("ORBIDEX.OPT", before);
    Answer(hs, tc.answers, tc.saveKey);
    InstallationOptionsDialog(*hs.shell);
    EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"), tc.fileAfter.empty() ? before : tc.fileAfter);
    const auto& tones = hs.speaker.tones;
    std::vector<test::RecordedTone> expected;
    // Confirming is expected to add a click ahead of the attention tones. The comparison covers
    // the order as well as the tones.
    if (tc.saveKey == KeyEnter) {
      expected = test::ClickTones();
      for (const auto& t : test::AttentionTones()) expected.push_back(t);
    } else {
      expected = test::AttentionTones();
    }
    EXPECT_EQ(tones, expected);
    // Declined or not, the answers stay in effect.
    EXPECT_EQ(hs.shell->options.colourDisplay, tc.answers.colour != "n");
  }
}

// Another run saves the options while the questions are asked: the save
// question says so, and ESC keeps that run's file.
TEST(InstallationOptionsDialog, ASaveByAnotherRunMeanwhileIsSaid) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.dir.Write("ORBIDEX.OPT", "/Z:ARC\r\n");
  const std::string theirs = "/A:THEIRS/E:/F:/Z:ZIP/V:1.9\r\n";
  // This condition is there for its side effect. It holds at once, but runs only when the dialog
  // is already reading keys, so the file changes between the dialog's start and its save question.
  hs.script().When([&](const Console&) {
    hs.dir.Write("ORBIDEX.OPT", theirs);
    return true;
  });
  Answer(hs, {"", "", "", "", ""}, KeyEsc);
  InstallationOptionsDialog(*hs.shell);
  EXPECT_EQ(hs.screen().Text(19, 1, 70),
            "ORBIDEX.OPT was saved by another run while these questions were asked;");
  EXPECT_EQ(hs.screen().Text(20, 1, 40), "saving now replaces what that run saved.");
  EXPECT_EQ(hs.dir.Read("ORBIDEX.OPT"), theirs);
}

TEST(NormaliseDirectory, GivesTheStoredForm) {
  // Letters become capitals, slashes become backslashes, and one backslash ends the name without
  // being doubled. A leading backslash is added unless a single-letter drive comes first:
  // "c:fonts" gives C:\FONTS\, but "ab:c" gives \AB:C\.
  const std::pair<const char*, const char*> cases[] = {
      {"c:fonts", "C:\\FONTS\\"},
      {"fonts", "\\FONTS\\"},
      {"C:", "C:\\"},
      {"C:\\PROGS", "C:\\PROGS\\"},
      {"\\PROGS\\", "\\PROGS\\"},
      {".", "\\.\\"},
      {"d:\\orbidex", "D:\\ORBIDEX\\"},
      {"ab:c", "\\AB:C\\"},
      {"c:\\", "C:\\"},
      // Host paths are kept in DOS form, so ORBIDEX.OPT reads them back whole.
      {"/home/ann/fonts", "\\HOME\\ANN\\FONTS\\"},
      {"/home/ann/fonts/", "\\HOME\\ANN\\FONTS\\"},
      {"c:/progs", "C:\\PROGS\\"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseDirectory(in), out) << in;
}

TEST(InstallationOptionsDialog, LinuxDirectoriesStillFindTheirFiles) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.dir.Write("home/ann/Fonts/ZODIAC.07L", "font");
  hs.dir.Write("home/ann/progs/dovoziri", "program");
  const std::string fonts = hs.dir.str() + "/home/ann/Fonts";
  const std::string programs = hs.dir.str() + "/home/ann/progs/";
  Answer(hs, {"", programs, fonts, "", ""}, KeyEsc);
  InstallationOptionsDialog(*hs.shell);

  const OptionsRecord& o = hs.shell->options;
  ASSERT_EQ(o.fontDirectory, NormaliseDirectory(fonts));
  const std::pair<std::string, std::filesystem::path> lookups[] = {
      {o.fontDirectory + "ZODIAC.07L", hs.dir.path() / "home/ann/Fonts/ZODIAC.07L"},
      {o.programDirectory + "DOVOZIRI", hs.dir.path() / "home/ann/progs/dovoziri"},
  };
  for (const auto& [dosName, real] : lookups) {
    std::string host;
    // Zero means the name was found. The stored name is all capitals while the disk has "Fonts"
    // and "dovoziri", so the lookup must ignore case; equivalent then compares the files
    // themselves, not the spelling of their paths.
    ASSERT_EQ(hs.platform->files.Resolve(dosName, host), 0) << dosName;
    EXPECT_TRUE(std::filesystem::equivalent(host, real)) << host;
  }

  // Saved and loaded again, the directories come back whole.
  SaveOptions(*hs.shell);
  // This must be a copy: o refers to the live options, which LoadOptions fills again.
  const OptionsRecord saved = o;
  LoadOptions(*hs.shell);
  EXPECT_EQ(o.programDirectory, saved.programDirectory);
  EXPECT_EQ(o.fontDirectory, saved.fontDirectory);
}

}  // namespace
}  // namespace orbidex
