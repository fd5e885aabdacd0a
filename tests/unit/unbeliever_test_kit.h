// Natal files for the questionnaire's tests: a person's name and the ten
// body lines as the tests write them, and the run of the menu item with the
// keys it asks for.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "headless.h"
#include "platform/keys.h"
#include "print_fixtures.h"
#include "ui/colours.h"

namespace orbidex::test {

// Line 1 the name, lines 25 to 34 the bodies; the other lines up to 48 hold
// filler that a reader of the bodies must skip.
inline std::string UnbelieverNatal(const std::string& name,
                                   const std::array<std::string, 10>& bodies, int lines = 48) {
  std::string file;
  for (int n = 1; n <= lines; ++n) {
    if (n == 1)
      file += name;
    else if (n >= 25 && n <= 34)
      file += bodies[static_cast<std::size_t>(n - 25)];
    else
      file += "Detail " + std::to_string(n) + ": 1.5, not a body";
    file += "\r\n";
  }
  return file;
}

// Zoe's bodies, the separators as varied as a natal file may have them:
// signs 1 (0), 1 (29.99), 2 (30), 7 (180), 12 (359.99), 2 (-45), 1 (360),
// 2 (400) and 10 (271.25) for the nine printed groups; the second body is
// not read for any group.
inline const std::array<std::string, 10> kZoeBodies = {
    "0, Sun",          "  123.4, Moon", "  29.99 Mercury", "+30,Venus",    "180",
    "359.99\tJupiter", "-45, Saturn",   "360, Uranus",     "400, Neptune", "  271.25, Pluto"};
// Her name as typed, in code page 437: "Zoë Ångström".
inline const std::string kZoeName = "Zo\x89 \x8Fngstr\x94m";
inline const std::array<int, 10> kZoeSigns = {0, 1, 1, 2, 7, 12, 2, 1, 2, 10};

// The random numbers that draw sign k are (k - 0.5) / 12.
inline std::vector<double> Draws(const std::vector<int>& signs) {
  std::vector<double> values;
  for (int s : signs) values.push_back((s - 0.5) / 12.0);
  return values;
}

// The menu item run on a headless shell: ENTER on the picker's first file,
// ENTER on the printer prompt, and any key when the flip diagram is up.
struct QuestionnaireRun {
  QuestionnaireRun() {
    ApplyColourScheme(shell);
    hs.dir.Write("ZODIAC.07L", FixtureSoftfont());
  }
  void PickAndConfirm() {
    ScriptedKeys& script = hs.script();
    script.Type(KeyEnter);
    script.When([&script](const Console&) { return script.Discards() >= 1; }).Type(KeyEnter);
  }
  // Notes what the printer had and how often the bell rang when the sheet
  // had to be turned over, then turns it.
  void FlipWhenAsked() {
    hs.script()
        .When([this](const Console& c) {
          if (c.Text(17).find("for booklet size") == std::string::npos) return false;
          printedBeforeFlip = hs.printer.bytes;
          bellsBeforeFlip = hs.display.bells;
          row3BeforeFlip = c.Text(3);
          return true;
        })
        .Type(" ");
  }
  // The questionnaire's own bytes, after the softfont download.
  std::string Printed() const {
    const std::string download = ExpectedDownload(FixtureSoftfont());
    const std::string& bytes = hs.printer.bytes;
    return bytes.compare(0, download.size(), download) == 0 ? bytes.substr(download.size()) : bytes;
  }
  HeadlessShell hs;
  Shell& shell = *hs.shell;
  std::string printedBeforeFlip;
  std::string row3BeforeFlip;
  int bellsBeforeFlip = -1;
};

}  // namespace orbidex::test
