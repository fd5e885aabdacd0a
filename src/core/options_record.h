// The installation options as the shell holds them. Plain data: the options
// file and the installation dialogue are in options/.
#pragma once

#include <string>

namespace orbidex {

// A directory is empty or ends in "\", so that a file name is appended
// directly.
struct OptionsRecord {
  bool colourDisplay = true;
  std::string archiveName = "PLANNERS";
  std::string programDirectory;
  std::string fontDirectory;
  std::string archiveMethod = "LZH";
  std::string optionsVersion;
};

}  // namespace orbidex
