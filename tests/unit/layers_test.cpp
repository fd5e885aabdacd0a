// Every #include of the sources is held against the link graph the build
// wrote: a file may include headers of its own folder and of the folders its
// library links, directly or through others, and nothing above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string where;  // the folder of a library, the main file of a program
  std::vector<std::string> deps;
};

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

struct Graph {
  std::map<std::string, Layer> libraries;  // by folder
  std::map<std::string, Layer> programs;   // by main file

  static Graph Read() {
    Graph graph;
    std::ifstream in(ORBIDEX_LAYERS_FILE);
    for (std::string line; std::getline(in, line);) {
      std::stringstream words(line);
      std::string kind, target, where, deps;
      words >> kind >> target >> where >> deps;
      if (kind.empty()) continue;
      Layer layer{where, SplitCommas(deps.substr(5))};
      (kind == "library" ? graph.libraries : graph.programs)[where] = layer;
    }
    return graph;
  }

  // The folders reachable from a layer's direct dependencies.
  std::set<std::string> Below(const Layer& layer) const {
    std::set<std::string> seen;
    std::vector<std::string> todo = layer.deps;
    while (!todo.empty()) {
      const std::string folder = todo.back();
      todo.pop_back();
      if (!seen.insert(folder).second) continue;
      const auto it = libraries.find(folder);
      if (it != libraries.end())
        todo.insert(todo.end(), it->second.deps.begin(), it->second.deps.end());
    }
    return seen;
  }

  const Layer* Owner(const std::string& file) const {
    if (const auto p = programs.find(file); p != programs.end()) return &p->second;
    const std::string folder = fs::path(file).parent_path().string();
    if (const auto l = libraries.find(folder); l != libraries.end()) return &l->second;
    return nullptr;
  }
};

// The quoted includes of a file: `#include "x/y.h"`, blanks allowed around
// the hash.
std::vector<std::string> ProjectIncludes(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::stringstream words(line);
    std::string hash, rest;
    words >> hash;
    if (hash == "#") words >> hash, hash = "#" + hash;
    if (hash != "#include") continue;
    words >> rest;
    if (rest.size() > 2 && rest.front() == '"' && rest.back() == '"')
      found.push_back(rest.substr(1, rest.size() - 2));
  }
  return found;
}

const fs::path kSource = fs::path(ORBIDEX_SOURCE_DIR) / "src";

TEST(Layers, EveryIncludeRunsDownTheLinkGraph) {
  const Graph graph = Graph::Read();
  ASSERT_FALSE(graph.libraries.empty()) << "no layers in " << ORBIDEX_LAYERS_FILE;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), kSource).string();
    const Layer* owner = graph.Owner(file);
    if (!owner) {
      ADD_FAILURE() << file << " belongs to no library or program of the build";
      continue;
    }
    ++files;
    const std::set<std::string> below = graph.Below(*owner);
    const std::string own = fs::path(file).parent_path().string();
    for (const std::string& header : ProjectIncludes(entry.path())) {
      const std::string folder = fs::path(header).parent_path().string();
      if (folder == own || below.count(folder)) continue;
      ADD_FAILURE() << file << " includes " << header << ", which its library does not link";
    }
  }
  EXPECT_GT(files, 100);
}

// The shell reads natal files through their own library; the ephemeris
// (astro, over the Swiss Ephemeris) is for the sibling programs alone.
TEST(Layers, TheShellLinksNoEphemeris) {
  const Graph graph = Graph::Read();
  const auto shell = graph.programs.find("shell/main/orbidex_main.cpp");
  ASSERT_NE(shell, graph.programs.end());
  const std::set<std::string> below = graph.Below(shell->second);
  EXPECT_EQ(below.count("astro"), 0u);
  EXPECT_EQ(below.count("astro/natal_file"), 1u);
  // Nor the holiday library and Qt, which only the siblings that show
  // public holidays link.
  EXPECT_EQ(below.count("public_holidays"), 0u);
  EXPECT_EQ(below.count("KF5::Holidays"), 0u);
  const auto holidays = graph.libraries.find("public_holidays");
  ASSERT_NE(holidays, graph.libraries.end());
  EXPECT_EQ(graph.Below(holidays->second).count("KF5::Holidays"), 1u);
}

TEST(Layers, NoLibraryLinksItself) {
  const Graph graph = Graph::Read();
  for (const auto& [folder, layer] : graph.libraries)
    EXPECT_EQ(graph.Below(layer).count(folder), 0u) << folder << " depends on itself";
}

// zereruze runs the archivers through the host tools; neither its library
// nor what it stands on reaches the terminal (ncursesw) or the sound device
// (ALSA), which only the programs' mains link, through platform/linux.
TEST(Layers, ZereruzeReachesNeitherTerminalNorSound) {
  const Graph graph = Graph::Read();
  const auto reaches = [&graph](const std::string& folder) {
    const auto it = graph.libraries.find(folder);
    EXPECT_NE(it, graph.libraries.end()) << folder;
    return it == graph.libraries.end() ? std::set<std::string>{} : graph.Below(it->second);
  };
  const std::set<std::string> backend = reaches("platform/linux");
  for (const std::string package : {"PkgConfig::NCURSESW", "PkgConfig::ALSA"}) {
    // Else the graph would not show the packages at all.
    EXPECT_EQ(backend.count(package), 1u) << package;
    for (const std::string folder : {"siblings/zereruze", "platform/host_tools", "archives"})
      EXPECT_EQ(reaches(folder).count(package), 0u) << folder << " reaches " << package;
  }
}

// Of core/'s headers only the context itself sees the platform: the records
// it holds by value and the facts beside them are plain data.
TEST(Layers, CoreHeadersButTheContextIncludeNoProjectHeader) {
  int headers = 0;
  for (const auto& entry : fs::directory_iterator(kSource / "core")) {
    if (entry.path().extension() != ".h" || entry.path().filename() == "shell.h") continue;
    ++headers;
    EXPECT_TRUE(ProjectIncludes(entry.path()).empty()) << entry.path().filename();
  }
  EXPECT_GE(headers, 4);
}

}  // namespace
