/*
 * Checks the layer that finds host files by DOS names: name and wildcard rules, path resolution,
 * listings, readers and writers, and calls that replace, copy, rename or delete whole files. Tests
 * with the fixture each get a temporary directory and a DosFiles built on it; they lay out files
 * under host names, act through DOS names and then look at the host directory directly. A result
 * of 0 is success, other values are error codes, and readers and writers keep the code of a failed
 * open for later calls. Calls that might block run in a child process, so a hang shows as a
 * failure.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archives/lzh_writer.h"
#include "file_faults.h"
#include "headless.h"
#include "platform/dos_names.h"
#include "platform/errors.h"

namespace orbidex {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Host names in a directory, for checking that nothing was left behind.
std::vector<std::string> HostNames(const fs::path& dir) {
  // Sorted, as directory_iterator has no fixed order and callers compare with a literal list. It
  // leaves out . and .. but gives other names with a leading dot, so left-over files do show.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Turns /tmp/ab into \TMP\AB, so that a lookup succeeds only if it ignores case. The cast is
// needed because toupper is undefined for negative char values.
std::string DosSpelling(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  std::transform(path.begin(), path.end(), path.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  return path;
}

// The call's result, run in a child process; nothing when it had not ended
// after a long while, which means it waits for ever (the child is killed).
std::optional<int> ResultUnlessItWaits(const std::function<int()>& call) {
  const pid_t pid = fork();
  // _exit skips the exit handlers and buffered output the child has inherited from the test
  // program. The parent sees just the low 8 bits, so only codes up to 255 come through unchanged.
  if (pid == 0) _exit(call() & 0xFF);
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    // A child ended by a signal yields -1, which no exit status can equal.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(5000);
  }
  kill(pid, SIGKILL);
  // The killed child still has to be collected, or it would stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  return std::nullopt;
}

TEST(DosNameRule, NamesEveryProgramOfThePackageAccepts) {
  // A base has 1 to 8 characters from the DOS set. Device names are refused whatever their case,
  // but only as a whole: CONS passes. The second table adds an extension of 1 to 3 characters; a
  // dot with nothing after it is refused, and so is CON.NAT, because of its base.
  const std::pair<const char*, bool> bases[] = {
      {"SMITH", true},      {"smith", true},      {"A$B", true},     {"_-$~!#%&", true},
      {"{}@()'`^", true},   {"ABCDEFGH", true},   {"LPT4", true},    {"CONS", true},
      {"ABCDEFGHI", false}, {"", false},          {"A;B", false},    {"A+B", false},
      {"A=B", false},       {"A[B]", false},      {"A,B", false},    {"A B", false},
      {"A.B", false},       {"A\xc3\xa9", false}, {"A\x81", false},  {"A*", false},
      {"CON", false},       {"lpt1", false},      {"Clock$", false}, {"NUL", false},
  };
  for (const auto& [base, ok] : bases) EXPECT_EQ(IsDosBaseName(base), ok) << base;
  const std::pair<const char*, bool> names[] = {
      {"SMITH.NAT", true}, {"PLANNERS", true}, {"A.B07", true},    {"A.$$$", true},
      {"A.", false},       {"A.NATX", false},  {"A.N;T", false},   {".NAT", false},
      {"CON.NAT", false},  {"A.B.C", false},   {"A;B.NAT", false}, {"ABCDEFGHI.NAT", false},
  };
  for (const auto& [name, ok] : names) EXPECT_EQ(IsDos83Name(name), ok) << name;
}

TEST(DosNameMatches, FollowsDosWildcardRules) {
  // Base and extension are matched apart. A question mark stands for one character at most, so
  // *.N? does not take NAT but *.NA? takes NA; A?C fails on A because its C is left over.
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.NAT", "SMITH.NAT", true},
      {"*.NAT", "SMITH.BAK", false},
      {"s*.nat", "SMITH.NAT", true},
      {"S*.NAT", "S.NAT", true},
      {"S*.NAT", "ANN.NAT", false},
      {"?.NAT", "A.NAT", true},
      {"?.NAT", "AB.NAT", false},
      {"??.NAT", "A.NAT", true},  // "?" also matches nothing at the end
      {"A?C", "A", false},
      {"SMITH.*", "SMITH.NAT", true},
      {"SMITH.*", "SMITH", true},
      {"SMITH.*", "SMITHS.NAT", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "README", true},
      {"*", "README.TXT", false},  // no dot in the pattern: empty extension only
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"PLANNERS", "PLANNERS", true},
      {"PLANNERS", "PLANNERS.LZH", false},
      {"*.N?T", "SMITH.NAT", true},
      {"*.N?", "SMITH.NAT", false},
      {"*.NA?", "SMITH.NA", true},
      {"*.B07", "SMITH.B07", true},
      {"*.B07", "SMITH.B08", false},
      {"A*B.TXT", "AXYZ.TXT", true},             // DOS ignores what follows "*"
      {"ABCDEFGHIJ.NAT", "ABCDEFGH.NAT", true},  // parts are cut to 8 and 3
      {"SMITH.NAT", "smith.nat", true},
      {"*.*", "VERYLONGNAME.NAT", false},
      {"*.*", "A.NATX", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    // For names that fit DOS both matchers have to agree. VERYLONGNAME.NAT is left out here:
    // DosNameMatches refuses it, WideNameMatches takes it.
    if (IsDos83Name(c.name)) {
      EXPECT_EQ(WideNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
  }
}

// Names other tools store: a part longer than DOS allows is compared whole,
// never cut to a DOS name.
TEST(WideNameMatches, ComparesPartsLongerThanDosAllowsWhole) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // The whole base has to be covered: SMITH.* does not take SMITHSONIAN.B07, although the names
  // start alike. Upper and lower case still count as the same, and a pattern without a dot still
  // means an empty extension.
  const Case cases[] = {
      {"*.*", "VERYLONGNAME.NAT", true},
      {"*.*", "A.NATX", true},
      {"*.*", "MY PLAN.B07", true},
      {"SMITH.*", "SMITHSONIAN.B07", false},
      {"SMITHSON.B07", "SMITHSONIAN.B07", false},
      {"SMITHSONIAN.*", "smithsonian.b07", true},
      {"SMITH???????.B07", "SMITHSONIAN.B07", true},
      {"*.NAT", "A.NATX", false},
      {"*.NA?", "A.NATX", false},
      {"*", "VERYLONGNAME.NAT", false},
      {"*.NAT", "VERYLONGNAME", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WideNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(ErrorFromErrno, MapsHostErrors) {
  // 99 is the fallback handed in. EINVAL comes back as 99, so it has no code of its own; the
  // others must ignore the fallback.
  const std::pair<int, int> cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {ENAMETOOLONG, 64}, {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70},
      {EROFS, 70},  {EISDIR, 75},  {EMFILE, 67},       {ENFILE, 67}, {EIO, 57},    {EINVAL, 99},
  };
  for (const auto& [host, expected] : cases) EXPECT_EQ(ErrorFromErrno(host, 99), expected) << host;
}

class DosFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Has to stand after dir: members are built in order of declaration, and this one takes its path
  // from dir.
  DosFiles files{dir.str()};

  std::string Host(const std::string& name) const { return (dir.path() / name).string(); }
  void MakeDir(const std::string& name) const { fs::create_directories(dir.path() / name); }
  // For names that must resolve: a failure is reported here with the name, so callers need compare
  // only the path.
  std::string Resolved(const std::string& dosName) const {
    std::string path;
    EXPECT_EQ(files.Resolve(dosName, path), 0) << dosName;
    return path;
  }
};

TEST_F(DosFilesTest, ResolvesComponentsCaseInsensitivelyPreferringExactMatch) {
  // Two names that differ only in case: the exact spelling has to win. ann.Nat has no exact match
  // and so finds ANN.NAT.
  dir.Write("smith.nat", "lower");
  dir.Write("SMITH.NAT", "upper");
  dir.Write("ANN.NAT", "");
  dir.Write("fonts/ZODIAC.07L", "");
  EXPECT_EQ(Resolved("smith.nat"), Host("smith.nat"));
  EXPECT_EQ(Resolved("SMITH.NAT"), Host("SMITH.NAT"));
  EXPECT_EQ(Resolved("ann.Nat"), Host("ANN.NAT"));
  EXPECT_EQ(Resolved("FONTS\\zodiac.07l"), Host("fonts/ZODIAC.07L"));
  EXPECT_EQ(Resolved("Fonts/Zodiac.07l"), Host("fonts/ZODIAC.07L"));
  // The .. takes back fonts, the . adds nothing, and neither is left in the host path.
  EXPECT_EQ(Resolved("fonts\\..\\FONTS\\.\\zodiac.07l"), Host("fonts/ZODIAC.07L"));
  // Missing names keep the spelling they were given, in any directory found.
  EXPECT_EQ(Resolved("HOLIDAYS.DAT"), Host("HOLIDAYS.DAT"));
  EXPECT_EQ(Resolved("FONTS\\New.Fnt"), Host("fonts/New.Fnt"));
}

TEST_F(DosFilesTest, DriveAndLeadingSeparatorMeanTheHostRoot) {
  dir.Write("fonts/ZODIAC.07L", "");
  const std::string font = Host("fonts/ZODIAC.07L");
  EXPECT_EQ(Resolved(font), font);  // a typed Linux path
  // Both drive letters lead to the same host root; the upper-case spelling has to be matched from
  // there down, the temporary directory's own path included.
  EXPECT_EQ(Resolved("C:" + DosSpelling(font)), font);
  EXPECT_EQ(Resolved("d:" + DosSpelling(font)), font);
  EXPECT_EQ(Resolved(DosSpelling(font)), font);
  EXPECT_EQ(Resolved("C:"), "/");
  EXPECT_EQ(Resolved("\\"), "/");
  EXPECT_EQ(Resolved("C:\\.."), "/");
}

TEST_F(DosFilesTest, ResolveReportsBadNamesAndMissingPaths) {
  dir.Write("SMITH.NAT", "");
  std::string path;
  EXPECT_EQ(files.Resolve("", path), err::kBadFileName);
  // The length is passed because a string built from the literal alone would end at the NUL.
  EXPECT_EQ(files.Resolve(std::string("A\0B", 3), path), err::kBadFileName);
  EXPECT_EQ(files.Resolve("NOPE\\X.DAT", path), err::kPathNotFound);
  EXPECT_EQ(files.Resolve("SMITH.NAT\\X.DAT", path), err::kPathNotFound);
  EXPECT_EQ(files.Resolve(std::string(300, 'A'), path), err::kBadFileName);
}

TEST_F(DosFilesTest, ListsValidDosNamesOfFilesAndDirectories) {
  // Only SMITH.NAT, ann.nat, README and SMITH.BAK fit DOS here. The others begin or end with a
  // dot, hold a space or a second dot, or have too long a base or extension.
  for (const char* name : {"SMITH.NAT", "ann.nat", ".hidden.nat", "verylongname.nat", "a.b.c",
                           "my file.nat", "name.", "README", "SMITH.BAK", "a.natx"})
    dir.Write(name, "x");
  // Characters no DOS name holds, and device names: the sibling programs
  // would refuse these names, so no listing offers them.
  for (const char* name : {"a;b.nat", "a+b.nat", "a=b.nat", "a[b].nat", "a,b.nat", "a\xc3\xa9.nat",
                           "CON.NAT", "lpt1.nat", "A.N;T"})
    dir.Write(name, "x");
  MakeDir("OLD.NAT");
  MakeDir(".git");
  // A link to a file is listed like a file, while the broken link and the FIFO are not listed.
  ASSERT_EQ(symlink("SMITH.NAT", Host("LINK.NAT").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", Host("BROKEN.NAT").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("PIPE.NAT").c_str(), 0600), 0);

  std::vector<DirEntry> entries;
  ASSERT_EQ(files.List("*.NAT", entries), 0);
  std::vector<std::string> names;
  for (const DirEntry& e : entries) {
    names.push_back(e.name);
    EXPECT_EQ(e.directory, e.name == "OLD.NAT") << e.name;
  }
  // Host order, not sorted: compare with the order readdir gives.
  std::vector<std::string> hostOrder;
  // The test relies on two passes over an unchanged directory giving the same order. ann.nat is
  // listed in upper case, so the expected name is changed to match.
  DIR* d = opendir(dir.str().c_str());
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "SMITH.NAT" || n == "ann.nat" || n == "OLD.NAT" || n == "LINK.NAT")
      hostOrder.push_back(n == "ann.nat" ? "ANN.NAT" : n);
  }
  closedir(d);
  EXPECT_EQ(names, hostOrder);

  ASSERT_EQ(files.List("*.*", entries), 0);
  EXPECT_EQ(entries.size(), 6u);  // the four above, README and SMITH.BAK
  ASSERT_EQ(files.List("README", entries), 0);
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(DosFilesTest, ListTakesDirectoryPartsLimitsAndReportsFailures) {
  for (const char* name : {"sub/SMITH.NAT", "sub/ANN.NAT", "sub/BOB.NAT", "TOP.NAT"})
    dir.Write(name, "");
  std::vector<DirEntry> entries;
  EXPECT_EQ(files.List("SUB\\*.NAT", entries), 0);
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_EQ(files.List("C:" + DosSpelling(Host("sub")) + "\\S*.NAT", entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "SMITH.NAT");
  EXPECT_EQ(files.List(Host("sub") + "/", entries), 0);  // a bare directory lists all
  EXPECT_EQ(entries.size(), 3u);

  EXPECT_EQ(files.List("SUB\\*.NAT", entries, 2), 0);
  EXPECT_EQ(entries.size(), 2u);

  // No match is an error of its own, and the entries of the call before are cleared.
  EXPECT_EQ(files.List("*.XYZ", entries), err::kFileNotFound);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(files.List("NOPE\\*.NAT", entries), err::kPathNotFound);
  EXPECT_EQ(files.List("TOP.NAT\\*.*", entries), err::kPathNotFound);
}

TEST_F(DosFilesTest, ReadsLinesEndingInCrLfOrLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string big(1 << 20, 'z');
  const std::size_t limit = TextReader::kLineLimit;
  // As long as a line may be. A CR LF right after it still ends the line and costs no text; a lone
  // CR there is one character too many and is dropped. In the last case, one f less leaves room
  // for the first CR as text, and the second belongs to the line end.
  const std::string full(limit, 'f');
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"", {}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\n", {"a", ""}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR is text
      {"end\r", {"end\r"}},
      {std::string("x\0y\n\0", 5), {std::string("x\0y", 3), std::string(1, '\0')}},
      // Longer lines are cut at the limit and the rest of them skipped.
      {big + "\r\nlast", {big.substr(0, limit), "last"}},
      {big, {big.substr(0, limit)}},
      {full + "\r\nx", {full, "x"}},
      {full + "\nx", {full, "x"}},
      {full + "g\r\nx", {full, "x"}},
      {full + "\r", {full}},
      {full.substr(1) + "\r\r\nx", {full.substr(1) + "\r", "x"}},
  };
  for (const Case& c : cases) {
    dir.Write("TEXT.DAT", c.bytes);
    TextReader reader;
    ASSERT_EQ(reader.Open(files, "text.dat"), 0);
    std::vector<std::string> lines;
    std::string line;
    // AtEnd has to turn true right after the last line: a line end at the end of the file starts
    // no further empty line, and an empty file has no line at all.
    while (!reader.AtEnd()) {
      ASSERT_EQ(reader.ReadLine(line), 0);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << "case of " << c.bytes.size() << " bytes";
    EXPECT_EQ(reader.ReadLine(line), err::kInputPastEnd);
    EXPECT_EQ(reader.ReadLine(line), err::kInputPastEnd);
    EXPECT_TRUE(line.empty());
  }
}

// The object keeps the code of its failed open and returns it from each read, so a caller may
// leave the check until later.
TEST_F(DosFilesTest, FailedOpenFailsEveryLaterCall) {
  dir.Write("SECRET.NAT", "x");
  MakeDir("OLD.NAT");
  chmod(Host("SECRET.NAT").c_str(), 0);
  struct Case {
    const char* name;
    int error;
    bool needsPermissions;
  };
  const Case cases[] = {
      {"OLD.NAT", err::kPathFileAccess, false},         {"MISSING.NAT", err::kFileNotFound, false},
      {"NOPE\\MISSING.NAT", err::kPathNotFound, false}, {"", err::kBadFileName, false},
      {"SECRET.NAT", err::kPermissionDenied, true},  // root reads it anyway
  };
  for (const Case& c : cases) {
    if (c.needsPermissions && geteuid() == 0) continue;
    TextReader reader;
    EXPECT_EQ(reader.Open(files, c.name), c.error) << c.name;
    EXPECT_FALSE(reader.IsOpen());
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), c.error) << c.name;
    EXPECT_EQ(reader.ReadLine(line), c.error) << c.name;
    // True, so that a loop on AtEnd ends at once after a failed open.
    EXPECT_TRUE(reader.AtEnd());

    RawFile raw;
    EXPECT_EQ(raw.Open(files, c.name), c.error) << c.name;
    std::int64_t length = -1;
    EXPECT_EQ(raw.Length(length), c.error) << c.name;
    std::string bytes;
    EXPECT_EQ(raw.ReadAt(0, 10, bytes), c.error) << c.name;
  }
}

TEST_F(DosFilesTest, RawFileReadsAtOffsetsAndShortAtTheEnd) {
  dir.Write("SAMPLE.B07", std::string("0123456789\0\xff", 12));
  RawFile raw;
  ASSERT_EQ(raw.Open(files, "sample.b07"), 0);
  std::int64_t length = 0;
  ASSERT_EQ(raw.Length(length), 0);
  EXPECT_EQ(length, 12);
  // A read at or past the end succeeds with no bytes, and one that runs over the end with fewer
  // than asked for: 100 bytes wanted at offset 10 of 12 give 2.
  const struct {
    std::int64_t offset;
    std::size_t count;
    std::string bytes;
  } cases[] = {
      {0, 4, "0123"},
      {8, 4, std::string("89\0\xff", 4)},
      {10, 100, std::string("\0\xff", 2)},
      {12, 4, ""},
      {1000, 4, ""},
      {3, 0, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "stale";
    EXPECT_EQ(raw.ReadAt(c.offset, c.count, bytes), 0) << c.offset;
    EXPECT_EQ(bytes, c.bytes) << c.offset;
  }
  raw.Close();
  EXPECT_FALSE(raw.IsOpen());
}

TEST_F(DosFilesTest, TextWriterWritesCrLfLinesUnderTheExistingOrGivenName) {
  // Longer than what is written, so a file not cut to its new length would show. It also keeps its
  // lower-case name, while PLANNERS is created as spelled.
  dir.Write("holidays.dat", "old contents that are longer");
  TextWriter writer;
  ASSERT_EQ(writer.Create(files, "HOLIDAYS.DAT"), 0);
  EXPECT_EQ(writer.WriteLine("999999,null"), 0);
  EXPECT_EQ(writer.Write("tail"), 0);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(dir.Read("holidays.dat"), "999999,null\r\ntail");

  ASSERT_EQ(writer.Create(files, "PLANNERS"), 0);
  EXPECT_EQ(writer.WriteLine("SMITH"), 0);
  EXPECT_EQ(writer.Close(), 0);
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"PLANNERS", "holidays.dat"}));
}

TEST_F(DosFilesTest, TextWriterReportsTheFirstError) {
  MakeDir("OLD.NAT");
  const std::pair<const char*, int> cases[] = {
      {"NOPE\\PLANNERS", err::kPathNotFound},
      {"OLD.NAT", err::kPathFileAccess},
      {"", err::kBadFileName},
  };
  for (const auto& [name, error] : cases) {
    TextWriter writer;
    EXPECT_EQ(writer.Create(files, name), error) << name;
    EXPECT_EQ(writer.WriteLine("x"), error) << name;
    EXPECT_EQ(writer.Close(), error) << name;
  }
  // A full disk shows when the buffered text goes out.
  test::InjectedFaults faults;
  // The fault sits on Close, so WriteLine still succeeds; after the failed Close the writer gives
  // the same code for each call, a second Close included.
  faults.Fail(FileCall::kClose, "PLANNERS", err::kDiskFull);
  files.SetFaults(&faults);
  TextWriter writer;
  ASSERT_EQ(writer.Create(files, "PLANNERS"), 0);
  EXPECT_EQ(writer.WriteLine("x"), 0);
  EXPECT_EQ(writer.Close(), err::kDiskFull);
  EXPECT_EQ(writer.WriteLine("y"), err::kDiskFull);
  EXPECT_EQ(writer.Close(), err::kDiskFull);
}

TEST_F(DosFilesTest, DeleteRenameAndCopy) {
  // Nine bytes with a NUL, 0x1A and 0xFF: the copy has to take them all, not stop at one that
  // could pass for an end.
  const std::string bytes("line\r\n\0\x1a\xff", 9);
  dir.Write("SMITH.NAT", bytes);
  dir.Write("OLDER.NAT", "older");
  MakeDir("OLD.NAT");

  EXPECT_TRUE(files.Exists("smith.nat"));
  EXPECT_TRUE(files.Exists("old.nat"));
  EXPECT_FALSE(files.IsDirectory("smith.nat"));
  EXPECT_TRUE(files.IsDirectory("OLD.NAT"));
  EXPECT_FALSE(files.Exists("NONE.NAT"));
  // A missing directory on the way gives plain false here, where other calls give a path error.
  EXPECT_FALSE(files.Exists("NOPE\\NONE.NAT"));

  EXPECT_EQ(files.Copy("smith.nat", "older.nat"), 0);  // replaces
  EXPECT_EQ(dir.Read("OLDER.NAT"), bytes);
  EXPECT_EQ(dir.Read("SMITH.NAT"), bytes);
  EXPECT_EQ(files.Copy("SMITH.NAT", "COPY.NAT"), 0);
  EXPECT_EQ(dir.Read("COPY.NAT"), bytes);
  EXPECT_EQ(files.Copy("NONE.NAT", "X.NAT"), err::kFileNotFound);
  EXPECT_EQ(files.Copy("OLD.NAT", "X.NAT"), err::kPathFileAccess);
  EXPECT_EQ(files.Copy("SMITH.NAT", "NOPE\\X.NAT"), err::kPathNotFound);

  dir.Write("NEW.NAT", "new");
  // The target is found whatever its case, and the file takes over the spelling on disk, COPY.NAT.
  EXPECT_EQ(files.Rename("new.nat", "Copy.Nat"), 0);  // replaces
  EXPECT_EQ(dir.Read("COPY.NAT"), "new");
  EXPECT_FALSE(dir.Exists("NEW.NAT"));
  EXPECT_EQ(files.Rename("NONE.NAT", "X.NAT"), err::kFileNotFound);
  EXPECT_EQ(files.Rename("COPY.NAT", "NOPE\\X.NAT"), err::kPathNotFound);

  EXPECT_EQ(files.Delete("copy.nat"), 0);
  EXPECT_FALSE(dir.Exists("COPY.NAT"));
  EXPECT_EQ(files.Delete("COPY.NAT"), err::kFileNotFound);
  EXPECT_EQ(files.Delete("OLD.NAT"), err::kPathFileAccess);
  EXPECT_EQ(files.Delete("NOPE\\X.NAT"), err::kPathNotFound);

  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"OLD.NAT", "OLDER.NAT", "SMITH.NAT"}));
}

TEST_F(DosFilesTest, ReplaceFileSwapsInNewContentsOrLeavesTheOldFile) {
  dir.Write("holidays.dat", "old");
  // The new contents have to come with the old file's mode, checked below.
  chmod(Host("holidays.dat").c_str(), 0640);
  EXPECT_EQ(files.ReplaceFile("HOLIDAYS.DAT", "new\r\n"), 0);
  EXPECT_EQ(dir.Read("holidays.dat"), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat(Host("holidays.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(files.ReplaceFile("ORBIDEX.OPT", "/M"), 0);
  EXPECT_EQ(dir.Read("ORBIDEX.OPT"), "/M");

  // A link keeps pointing at the rewritten file.
  dir.Write("real/PLANNERS", "old");
  ASSERT_EQ(symlink("real/PLANNERS", Host("PLANNERS").c_str()), 0);
  EXPECT_EQ(files.ReplaceFile("PLANNERS", "SMITH\r\n"), 0);
  EXPECT_EQ(dir.Read("real/PLANNERS"), "SMITH\r\n");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "PLANNERS"));

  dir.Write("OLD.NAT/KEEP", "kept");
  EXPECT_EQ(files.ReplaceFile("OLD.NAT", "x"), err::kPathFileAccess);
  EXPECT_EQ(dir.Read("OLD.NAT/KEEP"), "kept");
  EXPECT_EQ(files.ReplaceFile("NOPE\\HOLIDAYS.DAT", "x"), err::kPathNotFound);

  if (geteuid() != 0) {  // root writes into a read-only directory anyway
    dir.Write("ro/HOLIDAYS.DAT", "old");
    // Read and search are still allowed, so the file is found and only the write into the
    // directory is refused.
    chmod(Host("ro").c_str(), 0555);
    EXPECT_EQ(files.ReplaceFile("RO\\HOLIDAYS.DAT", "new"), err::kPermissionDenied);
    EXPECT_EQ(dir.Read("ro/HOLIDAYS.DAT"), "old");
    // Without write permission the directory's contents could not be deleted afterwards.
    chmod(Host("ro").c_str(), 0755);
  }
  for (const std::string sub : {"", "real", "OLD.NAT"})
    for (const std::string& name : HostNames(dir.path() / sub))
      EXPECT_NE(name.front(), '.') << "left behind: " << name;
}

// What a save must never replace: it fails as a file that cannot be written
// does, and what stood there stays as it was, links included.
TEST_F(DosFilesTest, SavesReplaceOnlyRegularFiles) {
  ASSERT_EQ(mkfifo(Host("fifo").c_str(), 0600), 0);
  MakeDir("elsewhere");
  // Two targets are links, to a FIFO and to a directory, and the third is a FIFO itself; following
  // the link must lead to the same refusal.
  ASSERT_EQ(symlink("fifo", Host("ORBIDEX.OPT").c_str()), 0);
  ASSERT_EQ(symlink("elsewhere", Host("PLANNERS").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("HOLIDAYS.DAT").c_str(), 0600), 0);
  dir.Write("SMITH.NAT", "source");
  for (const char* name : {"ORBIDEX.OPT", "PLANNERS", "HOLIDAYS.DAT"}) {
    EXPECT_EQ(files.ReplaceFile(name, "new"), err::kPathFileAccess) << name;
    EXPECT_EQ(files.Copy("SMITH.NAT", name), err::kPathFileAccess) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "HOLIDAYS.DAT"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "ORBIDEX.OPT"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "PLANNERS"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
  for (const std::string& name : HostNames(dir.path()))
    EXPECT_NE(name.front(), '.') << "left behind: " << name;
}

// A FIFO with no writer (or reader) and a device under a data file's name
// are refused at once: nothing waits for the other end.
TEST_F(DosFilesTest, OpeningAFifoOrDeviceNeverWaits) {
  ASSERT_EQ(mkfifo(Host("PIPE.DOC").c_str(), 0600), 0);
  // /dev/zero opens at once and never ends, so it has to be refused for what it is.
  ASSERT_EQ(symlink("/dev/zero", Host("ZERO.OPT").c_str()), 0);
  dir.Write("SMITH.B07", "planner");
  const std::string pipe = Host("PIPE.DOC");
  // Opening a FIFO normally blocks until the other end is opened, for reading and writing alike.
  // Each call therefore runs in a child, and the archive function, which is given host paths, is
  // held to the same rule.
  const std::pair<const char*, std::function<int()>> calls[] = {
      {"text reader",
       [this] {
         TextReader r;
         return r.Open(files, "pipe.doc");
       }},
      {"raw file",
       [this] {
         RawFile r;
         return r.Open(files, "PIPE.DOC");
       }},
      {"copy", [this] { return files.Copy("PIPE.DOC", "COPY.DOC"); }},
      {"text writer",
       [this] {
         TextWriter w;
         return w.Create(files, "PIPE.DOC");
       }},
      {"device",
       [this] {
         TextReader r;
         return r.Open(files, "ZERO.OPT");
       }},
      {"archive", [&pipe] { return AddToLzhArchive(pipe, {}); }},
      {"archive input",
       [this, &pipe] {
         return AddToLzhArchive(Host("P.LZH"), {{"SMITH.B07", pipe}});
       }},
  };
  for (const auto& [what, call] : calls)
    EXPECT_EQ(ResultUnlessItWaits(call), std::optional<int>(err::kPathFileAccess)) << what;
  // The children worked in the same directory, so a file made by a refused call would be seen
  // here.
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(dir.Exists("COPY.DOC"));
  EXPECT_FALSE(dir.Exists("P.LZH"));
}

TEST_F(DosFilesTest, AHugeFileWithoutLineEndsIsReadInBoundedMemory) {
  // The hole reads as zero bytes, so the file is a single line of 64 MiB without any line end.
  dir.WriteWithHole("HUGE.OPT", "", 64 << 20);
  const long before = test::PeakMemoryKilobytes();
  TextReader reader;
  ASSERT_EQ(reader.Open(files, "HUGE.OPT"), 0);
  std::string line;
  ASSERT_EQ(reader.ReadLine(line), 0);
  EXPECT_EQ(line, std::string(TextReader::kLineLimit, '\0'));
  EXPECT_EQ(reader.ReadLine(line), err::kInputPastEnd);
  EXPECT_TRUE(reader.AtEnd());
  // The peak may grow by 16 MiB, a quarter of the file; a reader that gathered the whole line
  // before cutting it would pass that.
  EXPECT_LT(test::PeakMemoryKilobytes() - before, 16 * 1024);

  // A reader given a limit reads no further.
  ASSERT_EQ(reader.Open(files, "HUGE.OPT", 1000), 0);
  ASSERT_EQ(reader.ReadLine(line), 0);
  // The limit counts bytes of the file, and the reader is at its end there, although the file goes
  // on.
  EXPECT_EQ(line.size(), 1000u);
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(DosFilesTest, InjectedFaultsFailTheCallAndTouchNothingElse) {
  const std::string natal = "John Smith\r\nline 2\r\n";
  dir.Write("SMITH.NAT", natal);
  dir.Write("ANN.NAT", "Ann");
  test::InjectedFaults faults;
  files.SetFaults(&faults);
  // Fail holds for repeated calls, FailNth for one call alone, counted from 1: with 2 the second
  // ReadLine fails and the third succeeds. Each fault is tied to a kind of call and a name.
  faults.Fail(FileCall::kReplace, "SMITH.NAT", err::kDiskFull)
      .Fail(FileCall::kDelete, "SMITH.NAT", err::kPermissionDenied)
      .Fail(FileCall::kRename, "SMITH.NAT", err::kDeviceIo)
      .Fail(FileCall::kCopy, "SMITH.NAT", err::kDiskMedia)
      .Fail(FileCall::kList, "*.NAT", err::kDeviceIo)
      .Fail(FileCall::kOpenRead, "ANN.NAT", err::kDeviceIo)
      .FailNth(FileCall::kReadLine, "SMITH.NAT", err::kDiskMedia, 2)
      .FailNth(FileCall::kReadAt, "SMITH.NAT", err::kDiskMedia, 1)
      .FailNth(FileCall::kLength, "SMITH.NAT", err::kDeviceIo, 1);

  EXPECT_EQ(files.ReplaceFile("smith.nat", "x"), err::kDiskFull);
  EXPECT_EQ(files.Delete("SMITH.NAT"), err::kPermissionDenied);
  EXPECT_EQ(files.Rename("SMITH.NAT", "B.NAT"), err::kDeviceIo);
  EXPECT_EQ(files.Copy("SMITH.NAT", "B.NAT"), err::kDiskMedia);
  std::vector<DirEntry> entries{{"STALE", false}};
  EXPECT_EQ(files.List("*.NAT", entries), err::kDeviceIo);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(dir.Read("SMITH.NAT"), natal);
  EXPECT_EQ(HostNames(dir.path()), (std::vector<std::string>{"ANN.NAT", "SMITH.NAT"}));

  // A failed read reads nothing and the reader stays where it was.
  TextReader reader;
  std::string line;
  ASSERT_EQ(reader.Open(files, "SMITH.NAT"), 0);
  EXPECT_EQ(reader.ReadLine(line), 0);
  EXPECT_EQ(line, "John Smith");
  EXPECT_EQ(reader.ReadLine(line), err::kDiskMedia);
  EXPECT_EQ(line, "");
  // The failed call used up no text: the line it would have read comes now.
  EXPECT_EQ(reader.ReadLine(line), 0);
  EXPECT_EQ(line, "line 2");
  RawFile raw;
  ASSERT_EQ(raw.Open(files, "SMITH.NAT"), 0);
  std::int64_t length = -1;
  EXPECT_EQ(raw.Length(length), err::kDeviceIo);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(raw.Length(length), 0);
  EXPECT_EQ(length, static_cast<std::int64_t>(natal.size()));
  std::string bytes = "stale";
  EXPECT_EQ(raw.ReadAt(0, 4, bytes), err::kDiskMedia);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(raw.ReadAt(0, 4, bytes), 0);
  EXPECT_EQ(bytes, "John");

  // A failed open fails the later calls with its error.
  EXPECT_EQ(reader.Open(files, "ann.nat"), err::kDeviceIo);
  // The reader had SMITH.NAT open before; the failed open has to end that too, or line reads would
  // go on in the old file.
  EXPECT_EQ(reader.ReadLine(line), err::kDeviceIo);
  EXPECT_EQ(raw.Open(files, "ANN.NAT"), err::kDeviceIo);
  EXPECT_EQ(raw.ReadAt(0, 4, bytes), err::kDeviceIo);
  // One open by the reader and one by the raw file: failed calls are counted too.
  EXPECT_EQ(faults.Calls(FileCall::kOpenRead, "ANN.NAT"), 2);
}

}  // namespace
}  // namespace orbidex
