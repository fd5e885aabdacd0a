#include "archives/archiver_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orbidex {
namespace {

using Action = ArchiverRequest::Action;

TEST(ArchiveFileName, AddsTheMethodsExtensionOnlyToANameWithout) {
  struct Case {
    ArchiveMethod method;
    const char* name;
    const char* expected;
  };
  for (const Case& c : {
           Case{ArchiveMethod::Lzh, "PLANNERS", "PLANNERS.LZH"},
           Case{ArchiveMethod::Arc, "planners", "planners.ARC"},
           Case{ArchiveMethod::Zip, "PLANNERS.OLD", "PLANNERS.OLD"},
           Case{ArchiveMethod::Zoo, "C:\\DATA.1\\PLANNERS", "C:\\DATA.1\\PLANNERS.ZOO"},
           Case{ArchiveMethod::Zip, "..\\X.Y\\PL", "..\\X.Y\\PL.ZIP"},
       })
    EXPECT_EQ(ArchiveFileName(c.method, c.name), c.expected) << c.name;
  EXPECT_FALSE(ArchiveMethodNamed("lzh"));
  EXPECT_EQ(ArchiveMethodNamed("ZOO"), ArchiveMethod::Zoo);
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

TEST(ReadArchiverCommand, TheDosCommandLines) {
  struct Case {
    const char* line;  // program and arguments, split at blanks
    ArchiveMethod method;
    Action action;
    const char* archive;
    const char* names;
  };
  const Case cases[] = {
      {"PKARC -v PLANNERS *.*", ArchiveMethod::Arc, Action::VerboseList, "PLANNERS", "*.*"},
      {"PKXARC PLANNERS SMITH.B07", ArchiveMethod::Arc, Action::Extract, "PLANNERS", "SMITH.B07"},
      {"PKARC a PLANNERS A.B07 B.B07", ArchiveMethod::Arc, Action::Add, "PLANNERS", "A.B07 B.B07"},
      {"LHARC PLANNERS SMITH.*", ArchiveMethod::Lzh, Action::List, "PLANNERS", "SMITH.*"},
      {"LHARC e PLANNERS SMITH.B07", ArchiveMethod::Lzh, Action::Extract, "PLANNERS", "SMITH.B07"},
      // An archive named like a command letter: two arguments are a listing.
      {"lharc E SMITH.*", ArchiveMethod::Lzh, Action::List, "E", "SMITH.*"},
      {"LHARC a PLANNERS A.B07", ArchiveMethod::Lzh, Action::Add, "PLANNERS", "A.B07"},
      {"PKZIP -v PLANNERS *.*", ArchiveMethod::Zip, Action::VerboseList, "PLANNERS", "*.*"},
      {"PKZIP -ex PLANNERS A.B07", ArchiveMethod::Zip, Action::Add, "PLANNERS", "A.B07"},
      {"PKZIP -d PLANNERS A.B07", ArchiveMethod::Zip, Action::Unsupported, "PLANNERS", "A.B07"},
      {"PKUNZIP PLANNERS SMITH.B07", ArchiveMethod::Zip, Action::Extract, "PLANNERS", "SMITH.B07"},
      {"PKUNZIP -o PLANNERS SMITH.B07", ArchiveMethod::Zip, Action::Extract, "PLANNERS",
       "SMITH.B07"},
      {"ZOO -l PLANNERS *.*", ArchiveMethod::Zoo, Action::List, "PLANNERS", "*.*"},
      {"ZOO -e PLANNERS SMITH.B07", ArchiveMethod::Zoo, Action::Extract, "PLANNERS", "SMITH.B07"},
      {"zoo -Add PLANNERS A.B07", ArchiveMethod::Zoo, Action::Add, "PLANNERS", "A.B07"},
      {"ZOO -delete PLANNERS A.B07", ArchiveMethod::Zoo, Action::Unsupported, "PLANNERS", "A.B07"},
  };
  for (const auto& c : cases) {
    auto words = Words(c.line);
    const std::string program = words.front();
    words.erase(words.begin());
    const auto r = ReadArchiverCommand(program, words);
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(r->method, c.method) << c.line;
    EXPECT_EQ(r->action, c.action) << c.line;
    EXPECT_EQ(r->archive, c.archive) << c.line;
    EXPECT_EQ(r->names, Words(c.names)) << c.line;
  }
  EXPECT_FALSE(ReadArchiverCommand("PKZIP", {"-v"}));
  EXPECT_FALSE(ReadArchiverCommand("ZOO", {}));
  EXPECT_FALSE(ReadArchiverCommand("COPY", {"A", "B"}));
}

}  // namespace
}  // namespace orbidex
