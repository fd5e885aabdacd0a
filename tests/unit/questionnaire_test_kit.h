// Natal files for the questionnaire's tests: a person's name and the ten
// body lines as the tests write them, and the random numbers of chosen
// draws.
#pragma once

#include <array>
#include <string>
#include <vector>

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

}  // namespace orbidex::test
