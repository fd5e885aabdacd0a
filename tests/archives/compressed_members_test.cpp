// Members our writers compress (-lh5- in LZH, method 2 in ZOO) come back
// byte for byte through our own extraction, and a damaged one fails with
// the file it would have replaced left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archives/listed_planners.h"
#include "archives/lzh_writer.h"
#include "archives/own_lzh.h"
#include "archives/zoo_archive.h"
#include "files.h"
#include "headless.h"
#include "platform/host_tools/archivers.h"

namespace orbidex {
namespace {

using test::TempDir;

// A member as the extraction sees it: where its data lies and the sizes.
struct Member {
  std::uint64_t dataOffset = 0;
  std::uint64_t packed = 0;
  std::uint64_t original = 0;
};

struct Format {
  std::string_view name;
  std::string archive;
  // Adds the file to the archive and tells how its member was written.
  std::function<Member(const std::string& archive, const std::string& file)> add;
  // Extracts the member (with the sizes given) to target.
  std::function<int(const std::string& archive, const Member& m, const std::string& target)>
      extract;
};

LzhMemberInfo OnlyLzhMember(const std::string& archive) {
  std::vector<LzhMemberInfo> members;
  EXPECT_EQ(ReadLzhMembers(test::ReadWholeHostFile(archive), members), 0);
  EXPECT_EQ(members.size(), 1u);
  return members.empty() ? LzhMemberInfo{} : members[0];
}

ZooMemberInfo OnlyZooMember(const std::string& archive) {
  const ZooDirectory read = ReadZooDirectory(test::ReadWholeHostFile(archive));
  EXPECT_EQ(read.members.size(), 1u);
  return read.members.empty() ? ZooMemberInfo{} : read.members[0];
}

const Format kFormats[] = {
    {"LZH", "P.LZH",
     [](const std::string& archive, const std::string& file) {
       EXPECT_EQ(AddToLzhArchive(archive, {{"SMITH.B07", file}}), 0);
       const LzhMemberInfo m = OnlyLzhMember(archive);
       EXPECT_EQ(m.method, "-lh5-");
       return Member{m.dataOffset, m.dataSize, m.originalSize};
     },
     [](const std::string& archive, const Member& given, const std::string& target) {
       LzhMemberInfo m = OnlyLzhMember(archive);
       m.dataSize = given.packed;
       m.originalSize = static_cast<std::uint32_t>(given.original);
       return ExtractLzhMember(archive, m, target);
     }},
    {"ZOO", "P.ZOO",
     [](const std::string& archive, const std::string& file) {
       EXPECT_EQ(AddToZooArchive(archive, {{"SMITH.B07", file}}), 0);
       const ZooMemberInfo m = OnlyZooMember(archive);
       EXPECT_EQ(m.method, 2);
       EXPECT_EQ(m.major * 10 + m.minor, 21);  // needed to extract method 2
       return Member{m.dataOffset, m.packedSize, m.originalSize};
     },
     [](const std::string& archive, const Member& given, const std::string& target) {
       ZooMemberInfo m = OnlyZooMember(archive);
       m.packedSize = static_cast<std::uint32_t>(given.packed);
       m.originalSize = static_cast<std::uint32_t>(given.original);
       return ExtractZooMember(archive, m, target);
     }},
};

TEST(CompressedMembers, ComeBackWholeAndDamagedOnesLeaveTheFileAlone) {
  const std::string planner = test::PackageFile("SAMPLE.B07");
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    TempDir dir;
    dir.Write("SMITH.B07", planner);
    const std::string archive = (dir.path() / format.archive).string();
    const Member m = format.add(archive, (dir.path() / "SMITH.B07").string());
    ASSERT_GT(m.packed, 100u);
    EXPECT_LT(m.packed, planner.size() / 10);
    ASSERT_EQ(format.extract(archive, m, (dir.path() / "OUT.B07").string()), 0);
    EXPECT_TRUE(dir.Read("OUT.B07") == planner);
    const std::string good = dir.Read(format.archive);

    struct Damage {
      std::string_view what;
      Member member;
      std::uint64_t flipAt = 0;  // a byte of the data changed when not 0
    };
    const Damage damages[] = {
        {"a Huffman table cut short", {m.dataOffset, 3, m.original}},
        {"the codes cut short", {m.dataOffset, m.packed / 2, m.original}},
        {"an original size past what the codes make", {m.dataOffset, m.packed, m.original + 999}},
        {"the last code reaching past the size", {m.dataOffset, m.packed, m.original - 1}},
        {"a changed byte among the codes", m, m.dataOffset + m.packed / 2},
        {"a changed byte in the first table", m, m.dataOffset + 3},
    };
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.what);
      std::string bytes = good;
      if (d.flipAt) bytes[d.flipAt] = static_cast<char>(bytes[d.flipAt] ^ 0x24);
      dir.Write(format.archive, bytes);
      dir.Write("OUT.B07", "kept");
      EXPECT_EQ(format.extract(archive, d.member, (dir.path() / "OUT.B07").string()), 75);
      EXPECT_EQ(dir.Read("OUT.B07"), "kept");
      std::size_t entries = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
      EXPECT_EQ(entries, 3u);  // no temporary file left
    }
  }
}

// With no lha on the search path, LZH archives are listed and extracted by
// our own code, in a listing the planner list reads.
TEST(OwnLzh, ListsAndExtractsWithoutLha) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "bin");
  const std::string planner = test::PackageFile("SAMPLE.B07");
  dir.Write("SMITH.B07", planner);
  dir.Write("SMITH.NAT", "Jane Smith\r\n");
  DosFiles files(dir.str());
  std::vector<std::string> shown;
  HostArchivers archivers(files, {(dir.path() / "bin").string(), std::chrono::seconds(5)},
                          [&shown](std::string_view l) { shown.emplace_back(l); });
  ASSERT_EQ(archivers.AddToArchive(ArchiveMethod::kLzh, "PLANNERS", {"SMITH.B07", "SMITH.NAT"}),
            0);
  ASSERT_EQ(archivers.ListArchive(ArchiveMethod::kLzh, "PLANNERS", "*.*", "PLANNERS.DIR"), 0);
  std::vector<std::string> names;
  const std::string listing = dir.Read("PLANNERS.DIR");
  for (std::size_t start = 0; start < listing.size();) {
    const std::size_t end = listing.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << listing;
    if (auto name = PlannerNameOfListingLine(listing.substr(start, end - start)))
      names.push_back(*name);
    start = end + 2;
  }
  EXPECT_EQ(names, std::vector<std::string>{"SMITH.B07"}) << listing;
  EXPECT_NE(listing.find("-lh5-"), std::string::npos) << listing;  // verbose, as the shell asks
  EXPECT_TRUE(shown.empty()) << shown.front();

  std::filesystem::remove(dir.path() / "SMITH.B07");
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kLzh, "PLANNERS", "SMITH.B07"), 0);
  EXPECT_TRUE(dir.Read("SMITH.B07") == planner);
  shown.clear();

  // A damaged member fails and keeps the file there.
  std::string archive = dir.Read("PLANNERS.LZH");
  archive[archive.size() / 2] = static_cast<char>(archive[archive.size() / 2] ^ 0x11);
  dir.Write("PLANNERS.LZH", archive);
  dir.Write("SMITH.B07", "kept");
  EXPECT_EQ(archivers.ExtractFromArchive(ArchiveMethod::kLzh, "PLANNERS", "SMITH.B07"), 1);
  EXPECT_EQ(shown, std::vector<std::string>{"LHARC: SMITH.B07 in PLANNERS.LZH is damaged"});
  EXPECT_EQ(dir.Read("SMITH.B07"), "kept");
}

}  // namespace
}  // namespace orbidex
