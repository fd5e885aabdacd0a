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

// The commands the shell and zereruze give, as a DOS archiver reads them:
// each one is read back by our own command reading as the task it is for.
TEST(ArchiverCommand, EachMethodsCommandsAreReadAsTheirTask) {
  struct Case {
    ArchiveMethod method;
    ArchiveTask task;
    const char* text;
    Action action;
  };
  const Case cases[] = {
      {ArchiveMethod::Arc, ArchiveTask::List, "PKARC -v PLANNERS *.* > PLANNERS.DIR",
       Action::VerboseList},
      {ArchiveMethod::Arc, ArchiveTask::Extract, "PKXARC PLANNERS SMITH.B07", Action::Extract},
      {ArchiveMethod::Arc, ArchiveTask::Add, "PKARC a PLANNERS SMITH.B07", Action::Add},
      {ArchiveMethod::Lzh, ArchiveTask::List, "LHARC PLANNERS *.* > PLANNERS.DIR", Action::List},
      {ArchiveMethod::Lzh, ArchiveTask::Extract, "LHARC e PLANNERS SMITH.B07", Action::Extract},
      {ArchiveMethod::Lzh, ArchiveTask::Add, "LHARC a PLANNERS SMITH.B07", Action::Add},
      {ArchiveMethod::Zip, ArchiveTask::List, "PKZIP -v PLANNERS *.* > PLANNERS.DIR",
       Action::VerboseList},
      {ArchiveMethod::Zip, ArchiveTask::Extract, "PKUNZIP PLANNERS SMITH.B07", Action::Extract},
      {ArchiveMethod::Zip, ArchiveTask::Add, "PKZIP -a PLANNERS SMITH.B07", Action::Add},
      {ArchiveMethod::Zoo, ArchiveTask::List, "ZOO -l PLANNERS *.* > PLANNERS.DIR", Action::List},
      {ArchiveMethod::Zoo, ArchiveTask::Extract, "ZOO -e PLANNERS SMITH.B07", Action::Extract},
      {ArchiveMethod::Zoo, ArchiveTask::Add, "ZOO -a PLANNERS SMITH.B07", Action::Add},
  };
  for (const Case& c : cases) {
    const bool list = c.task == ArchiveTask::List;
    const Command command = ArchiverCommand(c.method, c.task, "PLANNERS",
                                            list ? "*.*" : "SMITH.B07", list ? "PLANNERS.DIR" : "");
    EXPECT_EQ(CommandText(command), c.text);
    EXPECT_TRUE(IsDosArchiver(command.program)) << c.text;
    const auto read = ReadArchiverCommand(command.program, command.arguments);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->method, c.method) << c.text;
    EXPECT_EQ(read->action, c.action) << c.text;
    EXPECT_EQ(read->archive, "PLANNERS") << c.text;
    EXPECT_EQ(read->names, std::vector<std::string>{command.arguments.back()}) << c.text;
  }
}

// An archive or file name of any spelling stays one argument of its own.
TEST(ArchiverCommand, NamesAreArgumentsOfTheirOwn) {
  const Command command =
      ArchiverCommand(ArchiveMethod::Lzh, ArchiveTask::List, "MY PLANNERS;DEL *.*", "A | B");
  EXPECT_EQ(command.program, "LHARC");
  EXPECT_EQ(command.arguments, (std::vector<std::string>{"MY PLANNERS;DEL *.*", "A | B"}));
  EXPECT_TRUE(command.outputFile.empty());
}

}  // namespace
}  // namespace orbidex
