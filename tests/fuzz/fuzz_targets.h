// The readers the fuzzer drives: the positions file, the natal file,
// HOLIDAYS.DAT and the expanders of LZH's and ZOO's compressed members,
// each with its seed files and the bytes that steer it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::fuzz {

struct Outcome {
  // What the reader made of the input, digits left out ("Line # of the
  // positions file: not a valid time."), so that inputs reaching a new
  // line kind or a new check stand apart from those that repeat one.
  std::string shape;
  bool refused = false;  // the reader turned the input away, as it may
  // Empty, or what an accepted input broke (it reads back otherwise after
  // its writer wrote it again).
  std::string fault;
};

struct Target {
  std::string_view name;
  // The files of the package (or written by its own code) to start from.
  std::vector<std::string> (*seeds)();
  std::string_view telling;
  Outcome (*run)(const std::string& bytes);
};

std::span<const Target> Targets();

}  // namespace orbidex::fuzz
