/*
 * Asks in turn for the display type, the program and font directories, the archive name and the
 * archive method, storing accepted answers in shell.options at once. The options are therefore in
 * effect before the closing question, which decides only whether SaveOptions writes them to the
 * file. A stamp of that file taken at the start is compared at the end, to warn when it has
 * changed in the meantime. ENTER alone keeps the old value, except at the colour question.
 */
#include "options/installation_dialog.h"

#include <initializer_list>

#include "options/options_file.h"
#include "platform/file_stamp.h"
#include "ui/colours.h"
#include "ui/confirm_box.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex {

namespace {

// The bar after each name lets a four-character key match a three-letter name to its end, as
// "ZIP|" does.
constexpr std::string_view kMethodNames = "ARC|LZH|ZIP|ZOO|";
constexpr std::string_view kArchiverNames = "PKARC|LHARC|PKZIP|ZOO|";
// Laid out on the offsets of kArchiverNames: LHARC and LZH both start at 6, PKZIP and ZIP at 12,
// and ZOO at 18 in both. The dots are padding, so a change of length in one table must be made in
// the other.
constexpr std::string_view kArchiverMethods = "ARC..|LZH..|ZIP..|ZOO";

// Every text of the dialog is a line of its own, so the screen scrolls.
void WriteLines(Console& screen, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) screen.WriteLine(line);
}

std::string Prompt(Shell& shell, std::string_view prompt) {
  shell.screen().Write(prompt);
  return shell.keys().ReadLine();
}

}  // namespace

std::string NormaliseDirectory(std::string_view text) {
  std::string dir = UpperCase(text);
  // A typed host path (/home/ann/fonts) is kept in DOS form: "/" would end
  // the value when ORBIDEX.OPT is read back, and the file layer matches each
  // component of \HOME\ANN\FONTS\ to the host's names ignoring case.
  for (char& c : dir)
    if (c == '/') c = '\\';
  const std::size_t colon = dir.find(':');
  const std::size_t k = colon == std::string::npos ? 0 : colon + 1;  // 1-based, 0 for none
  // The character after the colon, or the first one when there is none.
  if (k >= dir.size() || dir[k] != '\\') {
    if (k == 2)
      dir.insert(2, 1, '\\');
    else
      dir.insert(0, 1, '\\');
  }
  // back() needs a non-empty string, which the step above ensures even for empty input. "C:" has
  // become "C:\" by now and gets no second backslash.
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

void InstallationOptionsDialog(Shell& shell) {
  shell.state.MenuOnScreen = -1;
  Console& screen = shell.screen();
  OptionsRecord& options = shell.options;
  // Taken before the first question, so that a save made while any of them is waiting shows up as
  // a different stamp.
  const FileStamp read = StampOf(shell.os.files, kOptionsFileName);

  SelectColours(shell, ColourRole::kStatusLine);
  screen.ResetScrollArea();
  screen.ClearScreen();
  screen.NewLine();
  screen.WriteLine(options.colourDisplay
                       ? "Orbidex figures that you have color display capability."
                       : "Orbidex figures that you do not have color display capability.");
  // Only a lone N or n turns colour off; any other answer, a bare ENTER included, turns it on.
  options.colourDisplay = UpperCase(Prompt(shell, "Do you have a color display? (y/n) ")) != "N";
  // The scheme must follow the new flag before the next SelectColours call draws with it.
  ApplyColourScheme(shell);

  SelectColours(shell, ColourRole::kFrame);
  screen.ClearScreen();

  screen.NewLine();
  WriteLines(screen,
             {"Orbidex runs other programs in the course of operation.  By default it looks",
              "in the CURRENT DIRECTORY to find these programs.  You may keep these in a",
              "different program directory; if you do, you must specify that directory here.",
              "You may include a disk drive letter specification like this `C:\\PROGRAMS\\'."});
  screen.WriteLine("The program directory currently specified is `" + options.programDirectory +
                   "'.");
  screen.WriteLine("Enter a new program directory name (just press ENTER to keep the same name):");
  if (const std::string answer = Prompt(shell, "==> "); !answer.empty())
    options.programDirectory = NormaliseDirectory(answer);

  screen.NewLine();
  WriteLines(screen,
             {"Orbidex uses laser printer softfonts to print planners, natal charts and",
              "the program documentation.  By default it looks in the current directory",
              "to find the softfont files but you may keep these in a directory with your",
              "other softfont files; if you do, you must specify that directory here.",
              "You may include a disk drive letter specification like this `C:\\FONTS\\'."});
  screen.WriteLine("The font directory currently specified is `" + options.fontDirectory + "'.");
  screen.WriteLine("Enter a new font directory name (just press ENTER to keep the same name):");
  if (const std::string answer = Prompt(shell, "==> "); !answer.empty())
    options.fontDirectory = NormaliseDirectory(answer);

  screen.NewLine();
  WriteLines(screen, {"Orbidex will put the compressed planner files into an archive.",
                      "The default file name is `PLANNERS' in the current directory;"});
  screen.WriteLine("the file name currently specified is `" + options.archiveName + "'.");
  screen.WriteLine("Enter a new file name (just press ENTER to keep the same name):");
  if (const std::string answer = Prompt(shell, "==> "); !answer.empty())
    options.archiveName = UpperCase(answer);

  screen.NewLine();
  screen.WriteLine("The current archive method is " + options.archiveMethod +
                   ".  Orbidex handles ARC, LZH, ZIP and ZOO");
  WriteLines(screen, {"with programs PKARC, LHARC, PKZIP and ZOO, respectively.",
                      "Enter a new method (just press ENTER to keep the same):"});
  // Padding and cutting make each key four characters long: "LZH" becomes "LZH|" and "PKARC"
  // becomes "PKAR". ENTER alone gives "||||", which is in neither table, so the method stays as it
  // was.
  const std::string key = (UpperCase(Prompt(shell, "==> ")) + "||||").substr(0, 4);
  if (kMethodNames.find(key) != std::string_view::npos) {
    options.archiveMethod = key.substr(0, 3);
  } else if (const std::size_t p = kArchiverNames.find(key); p != std::string_view::npos) {
    // The offset found in one table is used in the other: "LHARC" is cut to "LHAR", found at 6,
    // and the three characters from 6 in kArchiverMethods are LZH.
    options.archiveMethod = std::string(kArchiverMethods.substr(p, 3));
  }

  screen.NewLine();
  screen.WriteLine("Your selected options are now in effect, but only for this session.");
  // A changed stamp only alters the text shown; the user can still choose to save.
  if (StampOf(shell.os.files, kOptionsFileName) != read) {
    screen.WriteLine("ORBIDEX.OPT was saved by another run while these questions were asked;");
    screen.WriteLine("saving now replaces what that run saved.");
  } else {
    screen.NewLine();
  }
  screen.WriteLine("If you want to save the above options, press ENTER (else press ESC).");
  screen.NewLine();
  screen.NewLine();
  screen.NewLine();

  if (ConfirmBox(shell)) {
    SaveOptions(shell);
    AttentionBeep(shell);
  }
}

}  // namespace orbidex
