// Archives made to put something other than a regular file of its listed
// size into the package directory: links (absolute and relative),
// directories, a FIFO, and members that inflate past their listed size.
// Whatever the method, the extraction fails and the tree around the package
// directory is as it was but for the regular files that may land.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "archives/archive_file.h"
#include "archives/crc16.h"
#include "archives/zoo_archive.h"
#include "fake_programs.h"
#include "headless.h"
#include "platform/host_tools/archivers.h"
#include "print_layout/planner_shape.h"

namespace orbidex {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A level-2 LZH header as Unix lha writes it, with the member's Unix mode:
// a link is a "-lhd-" member named "NAME|TARGET", a directory one with a
// path and no name.
std::string LzhUnixMember(std::string_view method, std::string_view name, std::string_view path,
                          std::uint16_t mode, std::string_view data, std::uint32_t claimed) {
  std::vector<std::string> extensions{std::string(1, '\x01') + std::string(name)};
  std::string perms(1, '\x50');
  PutLe16(perms, mode);
  extensions.push_back(perms);
  if (!path.empty()) extensions.push_back(std::string(1, '\x02') + std::string(path) + '\xFF');
  std::string body;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    body += extensions[i];
    PutLe16(body, static_cast<std::uint32_t>(
                      i + 1 < extensions.size() ? extensions[i + 1].size() + 2 : 0));
  }
  std::string base(method);
  PutLe32(base, static_cast<std::uint32_t>(data.size()));
  PutLe32(base, claimed);
  PutLe32(base, 1700000000);
  base += '\x20';
  base += '\x02';
  PutLe16(base, Crc16(data));
  base += 'U';
  PutLe16(base, static_cast<std::uint32_t>(extensions[0].size() + 2));
  std::string header;
  PutLe16(header, static_cast<std::uint32_t>(2 + base.size() + body.size()));
  return header + base + body + std::string(data);
}

// The case builders below reach into the fixture, so all of it is public.
class HostileMember : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directory(package);
    fs::create_directory(work);
    root.Write("OUTSIDE.TXT", "not the package's\r\n");
  }
  // Every entry under the root with its kind and its bytes or link target.
  std::map<std::string, std::string> Tree() const {
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
      const auto status = e.symlink_status();
      std::string what;
      if (fs::is_symlink(status))
        what = "link " + fs::read_symlink(e.path()).string();
      else if (fs::is_regular_file(status))
        what = "file " + root.Read(fs::relative(e.path(), root.path()).string());
      else
        what = "other";
      tree[fs::relative(e.path(), root.path()).string()] = what;
    }
    return tree;
  }
  // Runs a host tool in the work directory.
  void Make(const std::string& tool, const std::vector<std::string>& arguments) {
    std::string output;
    ASSERT_EQ(test::RunHostTool(tool, arguments, work.string(), output), 0) << output;
  }
  void Link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, work / name);
  }
  // Moves an archive made in the work directory into the package.
  void Take(const std::string& name) const {
    fs::rename(work / name, package / name);
    fs::remove_all(work);
  }
  // Takes a ZIP archive made in the work directory with every member's
  // size shown as claimed.
  void TakeClaiming(const std::string& name, std::uint32_t claimed) const {
    std::string zip = root.Read("WORK/" + name);
    for (std::size_t at = 0; (at = zip.find("PK", at)) != std::string::npos; at += 2) {
      if (zip.compare(at, 4, "PK\x03\x04") == 0) SetLe32(zip, at + 22, claimed);
      if (zip.compare(at, 4, "PK\x01\x02") == 0) SetLe32(zip, at + 24, claimed);
    }
    root.Write("PKG/" + name, zip);
    fs::remove_all(work);
  }
  std::string Shown() const {
    std::string text;
    for (const auto& l : shown) text += l + "\n";
    return text;
  }
  HostArchivers Archivers(const std::string& searchPath) {
    return HostArchivers(files, {searchPath, std::chrono::seconds(20)},
                         [this](std::string_view l) { shown.emplace_back(l); });
  }
  static std::string SearchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "";
  }

  TempDir root;
  fs::path package = root.path() / "PKG";
  fs::path work = root.path() / "WORK";
  DosFiles files{package.string()};
  std::vector<std::string> shown;
};

// Each case builds PLANNERS.<method> in the package and extracts member
// from it.
struct Case {
  const char* what;
  ArchiveMethod method;
  std::function<void(HostileMember&)> build;
  const char* member;
  const char* says;      // a line shown, in part
  const char* lands;     // the one regular file that may land, or none
  bool ownCode = false;  // no host tool on the search path
};

// The host tools that make and read an archive of the method.
bool ToolsInstalled(ArchiveMethod method) {
  switch (method) {
    case ArchiveMethod::kArc: return test::HostHasTool("arc");
    case ArchiveMethod::kLzh: return test::HostHasTool("lha");
    case ArchiveMethod::kZip: return test::HostHasTool("zip") && test::HostHasTool("unzip");
    case ArchiveMethod::kZoo: return test::HostHasTool("zoo");
  }
  return false;
}

// Writes the members as PLANNERS.LZH, ended as lha ends an archive.
std::function<void(HostileMember&)> LzhArchive(std::string members) {
  return [members](HostileMember& t) { t.root.Write("PKG/PLANNERS.LZH", members + '\0'); };
}

const std::string kNatal = "Jane Smith\r\n";
const std::string kBomb(std::size_t{32} << 20, '\0');

TEST_F(HostileMember, NothingButRegularFilesOfTheirListedSizeLands) {
  const std::string outside = (root.path() / "OUTSIDE.TXT").string();
  const Case cases[] = {
      {"zip: absolute link", ArchiveMethod::kZip,
       [&](HostileMember& t) {
         t.Link("SMITH.B07", outside);
         t.Make("zip", {"-q", "--symlinks", "PLANNERS.ZIP", "SMITH.B07"});
         t.Take("PLANNERS.ZIP");
       },
       "SMITH.B07", "SMITH.B07 in PLANNERS.ZIP is not a regular file", nullptr},
      {"zip: link listed at a planner's size", ArchiveMethod::kZip,
       [&](HostileMember& t) {
         t.Link("SMITH.B07", outside);
         t.Make("zip", {"-q", "--symlinks", "PLANNERS.ZIP", "SMITH.B07"});
         t.TakeClaiming("PLANNERS.ZIP", kPlannerFileBytes);
       },
       "SMITH.B07", "SMITH.B07 in PLANNERS.ZIP is not a regular file", nullptr},
      {"zip: relative link beside a natal file", ArchiveMethod::kZip,
       [](HostileMember& t) {
         t.Link("SMITH.B07", "../OUTSIDE.TXT");
         t.root.Write("WORK/SMITH.NAT", kNatal);
         t.Make("zip", {"-q", "--symlinks", "PLANNERS.ZIP", "SMITH.NAT", "SMITH.B07"});
         t.Take("PLANNERS.ZIP");
       },
       "*.*", "SMITH.B07 in PLANNERS.ZIP is not a regular file", "SMITH.NAT"},
      {"zip: directory", ArchiveMethod::kZip,
       [](HostileMember& t) {
         fs::create_directory(t.work / "SMITH.B07");
         t.Make("zip", {"-q", "PLANNERS.ZIP", "SMITH.B07"});
         t.Take("PLANNERS.ZIP");
       },
       "SMITH.B07", "No file SMITH.B07 in PLANNERS.ZIP", nullptr},
      {"zip: bomb under a planner's name", ArchiveMethod::kZip,
       [](HostileMember& t) {
         t.root.Write("WORK/SMITH.B07", kBomb);
         t.Make("zip", {"-q", "PLANNERS.ZIP", "SMITH.B07"});
         t.TakeClaiming("PLANNERS.ZIP", kPlannerFileBytes);
       },
       "SMITH.B07", "than its listing shows", nullptr},
      {"lzh: absolute link", ArchiveMethod::kLzh,
       LzhArchive(LzhUnixMember("-lhd-", "SMITH.B07|" + outside, "", 0120777, "", 0)), "SMITH.B07",
       "No file SMITH.B07 in PLANNERS.LZH", nullptr},
      {"lzh: relative link", ArchiveMethod::kLzh,
       LzhArchive(LzhUnixMember("-lhd-", "SMITH.B07|OUTSIDE.TXT", "", 0120777, "", 0)), "*.*",
       "No file *.* in PLANNERS.LZH", nullptr},
      {"lzh: directory", ArchiveMethod::kLzh,
       LzhArchive(LzhUnixMember("-lhd-", "", "SMITH.B07", 040755, "", 0)), "*.*",
       "No file *.* extracted from PLANNERS.LZH", nullptr},
      {"lzh: member larger than it claims", ArchiveMethod::kLzh,
       LzhArchive(LzhUnixMember("-lh0-", "SMITH.B07", "", 0100644,
                                test::PseudoRandomBytes(1 << 20, 5), 5)),
       "SMITH.B07", nullptr, nullptr},
      {"arc: bomb under a planner's name", ArchiveMethod::kArc,
       [](HostileMember& t) {
         t.root.Write("WORK/SMITH.B07", kBomb);
         t.Make("arc", {"a", "PLANNERS.ARC", "SMITH.B07"});
         std::string arc = t.root.Read("WORK/PLANNERS.ARC");
         SetLe32(arc, 25, kPlannerFileBytes);  // the original size of the first member
         t.root.Write("PKG/PLANNERS.ARC", arc);
         fs::remove_all(t.work);
       },
       "SMITH.B07", "than its listing shows", nullptr},
      {"zoo (our own): member larger than it claims", ArchiveMethod::kZoo,
       [](HostileMember& t) {
         t.root.Write("WORK/SMITH.B07", test::PseudoRandomBytes(4096, 9));
         const std::string path = (t.package / "PLANNERS.ZOO").string();
         ASSERT_EQ(AddToZooArchive(path, {{"SMITH.B07", (t.work / "SMITH.B07").string()}}), 0);
         std::string zoo = t.root.Read("PKG/PLANNERS.ZOO");
         const ZooDirectory dir = ReadZooDirectory(zoo);
         ASSERT_EQ(dir.members.size(), 1u);
         const ZooMemberInfo& m = dir.members[0];
         std::string entry = zoo.substr(m.entryOffset, m.entryLength);
         SetLe32(entry, 20, 5);  // the original size
         SetLe32(entry, 24, 5);  // the size now
         SetZooEntryCrc(entry);
         zoo.replace(m.entryOffset, m.entryLength, entry);
         t.root.Write("PKG/PLANNERS.ZOO", zoo);
         fs::remove_all(t.work);
       },
       "SMITH.B07", "ZOO: SMITH.B07 in PLANNERS.ZOO is damaged", nullptr, true},
  };
  const fs::path noTools = root.path() / "NOBIN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.ownCode && !ToolsInstalled(c.method)) continue;
    fs::remove_all(package);
    fs::remove_all(work);
    SetUp();
    fs::create_directories(noTools);
    c.build(*this);
    auto expected = Tree();
    shown.clear();
    auto archivers = Archivers(c.ownCode ? noTools.string() : SearchPath());
    EXPECT_NE(archivers.ExtractFromArchive(c.method, "PLANNERS", c.member), 0) << Shown();
    if (c.says) {
      EXPECT_NE(Shown().find(c.says), std::string::npos) << Shown();
    }
    if (c.lands) expected[std::string("PKG/") + c.lands] = "file " + kNatal;
    EXPECT_EQ(Tree(), expected);
  }
}

// A stand-in for unzip: lists a planner and a natal file and leaves in its
// working directory whatever the case makes.
TEST_F(HostileMember, WhatAToolLeavesIsCheckedWithoutFollowingIt) {
  struct Made {
    const char* what;
    const char* member;
    const char* script;  // run in the staging directory
    const char* says;
  };
  const Made cases[] = {
      {"a FIFO (a device needs root)", "SMITH.B07", "mkfifo SMITH.B07",
       "SMITH.B07 in PLANNERS.ZIP is not a regular file"},
      {"a directory with a file in it", "SMITH.B07", "mkdir SMITH.B07 && echo x > SMITH.B07/X",
       "SMITH.B07 in PLANNERS.ZIP is not a regular file"},
      {"a link to a directory", "SMITH.B07", "ln -s .. SMITH.B07",
       "SMITH.B07 in PLANNERS.ZIP is not a regular file"},
      {"a file that never ends", "SMITH.B07", "exec cat /dev/zero > SMITH.B07",
       "PLANNERS.ZIP holds more than its listing shows; nothing extracted"},
      // Within the two members' sizes together, so only the file's own
      // size stops it.
      {"a file one byte too long", "*.*", "head -c 307841 /dev/zero > SMITH.B07",
       "SMITH.B07 in PLANNERS.ZIP is larger than its listing shows"},
      {"a file the listing does not show", "SMITH.B07", "echo x > OTHER.NAT",
       "OTHER.NAT is not in the listing of PLANNERS.ZIP"},
  };
  const fs::path bin = root.path() / "BIN";
  for (const Made& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFakeProgram(bin, "unzip",
                           "if [ \"$1\" = -l ]; then\n"
                           "  echo '  Length      Date    Time    Name'\n"
                           "  echo '---------  ---------- -----   ----'\n"
                           "  echo '   307840  2026-12-21 09:17   SMITH.B07'\n"
                           "  echo '      100  2026-12-21 09:17   SMITH.NAT'\n"
                           "  echo '---------                     -------'\n"
                           "  exit 0\n"
                           "fi\n" +
                               std::string(c.script));
    root.Write("PKG/PLANNERS.ZIP", "");
    const auto expected = Tree();
    shown.clear();
    auto archivers = Archivers(bin.string());
    EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kZip, "PLANNERS", c.member), 1)
        << Shown();
    EXPECT_NE(Shown().find(c.says), std::string::npos) << Shown();
    EXPECT_EQ(Tree(), expected);
  }
}

}  // namespace
}  // namespace orbidex
