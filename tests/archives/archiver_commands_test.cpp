/*
 * Checks the code between DOS archiver command lines and the program's own archive requests, in
 * both directions. ReadArchiverCommand turns a program name and its arguments into a method, an
 * action, an archive and member names; ArchiverCommand builds such a command for a task. One test
 * feeds the built commands back into the reader, so a change to the form of a command on one side
 * alone shows up. The naming of archive files by method is checked too.
 */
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
  // Only a dot in the last part of the path counts as an extension. C:\DATA.1\PLANNERS therefore
  // still gets .ZOO although its directory has a dot, and PLANNERS.OLD stays as it is even for
  // ZIP.
  for (const Case& c : {
           Case{ArchiveMethod::kLzh, "PLANNERS", "PLANNERS.LZH"},
           Case{ArchiveMethod::kArc, "planners", "planners.ARC"},
           Case{ArchiveMethod::kZip, "PLANNERS.OLD", "PLANNERS.OLD"},
           Case{ArchiveMethod::kZoo, "C:\\DATA.1\\PLANNERS", "C:\\DATA.1\\PLANNERS.ZOO"},
           Case{ArchiveMethod::kZip, "..\\X.Y\\PL", "..\\X.Y\\PL.ZIP"},
       })
    EXPECT_EQ(ArchiveFileName(c.method, c.name), c.expected) << c.name;
  // Method names are matched in capitals only, unlike the program names further down, where lharc
  // and zoo are accepted.
  EXPECT_FALSE(ArchiveMethodNamed("lzh"));
  EXPECT_EQ(ArchiveMethodNamed("ZOO"), ArchiveMethod::kZoo);
}

// Splits at blanks and drops empty pieces, so several blanks in a row count as one.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without another blank, find gives npos, which min turns into the end of the text; the last
    // word is taken and the next start lies past the end, which ends the loop.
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
  // The same letter can mean different things: LHARC e extracts, but PKZIP -ex adds. PKARC and
  // PKXARC differ by program alone, options such as -o of PKUNZIP are skipped, and ZOO commands
  // may be whole words in any case. Deleting is recognised but gives kUnsupported, still with
  // archive and names filled in.
  const Case cases[] = {
      {"PKARC -v PLANNERS *.*", ArchiveMethod::kArc, Action::kVerboseList, "PLANNERS", "*.*"},
      {"PKXARC PLANNERS SMITH.B07", ArchiveMethod::kArc, Action::kExtract, "PLANNERS", "SMITH.B07"},
      {"PKARC a PLANNERS A.B07 B.B07", ArchiveMethod::kArc, Action::kAdd, "PLANNERS",
       "A.B07 B.B07"},
      {"LHARC PLANNERS SMITH.*", ArchiveMethod::kLzh, Action::kList, "PLANNERS", "SMITH.*"},
      {"LHARC e PLANNERS SMITH.B07", ArchiveMethod::kLzh, Action::kExtract, "PLANNERS",
       "SMITH.B07"},
      // An archive named like a command letter: two arguments are a listing.
      {"lharc E SMITH.*", ArchiveMethod::kLzh, Action::kList, "E", "SMITH.*"},
      {"LHARC a PLANNERS A.B07", ArchiveMethod::kLzh, Action::kAdd, "PLANNERS", "A.B07"},
      {"PKZIP -v PLANNERS *.*", ArchiveMethod::kZip, Action::kVerboseList, "PLANNERS", "*.*"},
      {"PKZIP -ex PLANNERS A.B07", ArchiveMethod::kZip, Action::kAdd, "PLANNERS", "A.B07"},
      {"PKZIP -d PLANNERS A.B07", ArchiveMethod::kZip, Action::kUnsupported, "PLANNERS", "A.B07"},
      {"PKUNZIP PLANNERS SMITH.B07", ArchiveMethod::kZip, Action::kExtract, "PLANNERS",
       "SMITH.B07"},
      {"PKUNZIP -o PLANNERS SMITH.B07", ArchiveMethod::kZip, Action::kExtract, "PLANNERS",
       "SMITH.B07"},
      {"ZOO -l PLANNERS *.*", ArchiveMethod::kZoo, Action::kList, "PLANNERS", "*.*"},
      {"ZOO -e PLANNERS SMITH.B07", ArchiveMethod::kZoo, Action::kExtract, "PLANNERS", "SMITH.B07"},
      {"zoo -Add PLANNERS A.B07", ArchiveMethod::kZoo, Action::kAdd, "PLANNERS", "A.B07"},
      {"ZOO -delete PLANNERS A.B07", ArchiveMethod::kZoo, Action::kUnsupported, "PLANNERS",
       "A.B07"},
  };
  for (const auto& c : cases) {
    auto words = Words(c.line);
    const std::string program = words.front();
    words.erase(words.begin());
    const auto r = ReadArchiverCommand(program, words);
    // Stops the test here when nothing was read, because the lines below look into the result.
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(r->method, c.method) << c.line;
    EXPECT_EQ(r->action, c.action) << c.line;
    EXPECT_EQ(r->archive, c.archive) << c.line;
    EXPECT_EQ(r->names, Words(c.names)) << c.line;
  }
  // No request at all comes back for a command without an archive, for no arguments, or for a
  // program that is not an archiver. This differs from kUnsupported, which is a request that was
  // understood.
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
      {ArchiveMethod::kArc, ArchiveTask::kList, "PKARC -v PLANNERS *.* > PLANNERS.DIR",
       Action::kVerboseList},
      {ArchiveMethod::kArc, ArchiveTask::kExtract, "PKXARC PLANNERS SMITH.B07", Action::kExtract},
      {ArchiveMethod::kArc, ArchiveTask::kAdd, "PKARC a PLANNERS SMITH.B07", Action::kAdd},
      {ArchiveMethod::kLzh, ArchiveTask::kList, "LHARC PLANNERS *.* > PLANNERS.DIR", Action::kList},
      {ArchiveMethod::kLzh, ArchiveTask::kExtract, "LHARC e PLANNERS SMITH.B07", Action::kExtract},
      {ArchiveMethod::kLzh, ArchiveTask::kAdd, "LHARC a PLANNERS SMITH.B07", Action::kAdd},
      {ArchiveMethod::kZip, ArchiveTask::kList, "PKZIP -v PLANNERS *.* > PLANNERS.DIR",
       Action::kVerboseList},
      {ArchiveMethod::kZip, ArchiveTask::kExtract, "PKUNZIP PLANNERS SMITH.B07", Action::kExtract},
      {ArchiveMethod::kZip, ArchiveTask::kAdd, "PKZIP -a PLANNERS SMITH.B07", Action::kAdd},
      {ArchiveMethod::kZoo, ArchiveTask::kList, "ZOO -l PLANNERS *.* > PLANNERS.DIR",
       Action::kList},
      {ArchiveMethod::kZoo, ArchiveTask::kExtract, "ZOO -e PLANNERS SMITH.B07", Action::kExtract},
      {ArchiveMethod::kZoo, ArchiveTask::kAdd, "ZOO -a PLANNERS SMITH.B07", Action::kAdd},
  };
  for (const Case& c : cases) {
    // Only a listing has a pattern and an output file. For the other tasks the output file is
    // empty, and the text then has no redirection.
    const bool list = c.task == ArchiveTask::kList;
    const Command command = ArchiverCommand(c.method, c.task, "PLANNERS",
                                            list ? "*.*" : "SMITH.B07", list ? "PLANNERS.DIR" : "");
    EXPECT_EQ(CommandText(command), c.text);
    EXPECT_TRUE(IsDosArchiver(command.program)) << c.text;
    const auto read = ReadArchiverCommand(command.program, command.arguments);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->method, c.method) << c.text;
    EXPECT_EQ(read->action, c.action) << c.text;
    EXPECT_EQ(read->archive, "PLANNERS") << c.text;
    // The last argument must be the member name or pattern. If the output file were put among the
    // arguments instead of being held apart, it would be last and be read as a member.
    EXPECT_EQ(read->names, std::vector<std::string>{command.arguments.back()}) << c.text;
  }
}

// An archive or file name of any spelling stays one argument of its own.
TEST(ArchiverCommand, NamesAreArgumentsOfTheirOwn) {
  const Command command =
      ArchiverCommand(ArchiveMethod::kLzh, ArchiveTask::kList, "MY PLANNERS;DEL *.*", "A | B");
  EXPECT_EQ(command.program, "LHARC");
  // An LHARC listing has no command letter, so the archive and the pattern are the whole argument
  // list.
  EXPECT_EQ(command.arguments, (std::vector<std::string>{"MY PLANNERS;DEL *.*", "A | B"}));
  EXPECT_TRUE(command.outputFile.empty());
}

}  // namespace
}  // namespace orbidex
