/*
 * Checks the CRC-16, the LZH header builder, the member reader and the call that adds files to an
 * archive. The first tests build headers and archives in memory and compare bytes at fixed
 * offsets; the LzhWithLha fixture then writes real files and has the host's lha read them, or is
 * skipped where that tool is absent. The last two tests go beyond LZH: one runs the same link and
 * FIFO cases through the LZH and ZOO writers, the other drives CopyRange directly on file
 * descriptors.
 */
#include "archives/lzh_writer.h"
#include "archives/zoo_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "archives/crc16.h"
#include "fake_programs.h"
#include "headless.h"

namespace orbidex {
namespace {

using test::HostHasTool;
using test::PseudoRandomBytes;
using test::RunHostTool;
using test::TempDir;

TEST(Crc16, KnownValues) {
  EXPECT_EQ(Crc16("123456789"), 0xBB3D);
  EXPECT_EQ(Crc16(""), 0);
  // Continuing over a split gives the same value.
  EXPECT_EQ(Crc16("6789", Crc16("12345")), 0xBB3D);
}

// Reads two bytes, low byte first. The casts matter where char is signed: a byte of 0x80 would
// widen to a negative int and its sign bits would swamp the other byte. The caller must make sure
// that at + 1 lies inside the string.
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(LzhStoredHeader, LevelTwoLayoutWithCheckedHeaderCrc) {
  const std::string h = LzhStoredHeader("SMITH.B07", 307840, 0x1234, 1700000000);
  ASSERT_EQ(U16(h, 0), h.size());
  EXPECT_EQ(h.substr(2, 5), "-lh0-");
  // 32-bit fields are put together from two reads: 307840 is 0x4B280, so offset 7 gives 0xB280 and
  // offset 9 gives 4. Both sizes agree because -lh0- stores data unpacked.
  EXPECT_EQ(U16(h, 7) | U16(h, 9) << 16, 307840);
  EXPECT_EQ(U16(h, 11) | U16(h, 13) << 16, 307840);
  EXPECT_EQ(static_cast<std::uint32_t>(U16(h, 15) | U16(h, 17) << 16), 1700000000u);
  EXPECT_EQ(h[20], 2);
  EXPECT_EQ(U16(h, 21), 0x1234);
  EXPECT_EQ(h[23], 'U');
  // The header CRC extension comes first; the CRC is of the header with
  // its own field zeroed.
  ASSERT_EQ(h[26], 0x00);
  std::string zeroed = h;
  zeroed[27] = zeroed[28] = 0;
  EXPECT_EQ(U16(h, 27), Crc16(zeroed));
  EXPECT_NE(h.find(std::string("\x01SMITH.B07", 10)), std::string::npos);
}

TEST(LzhStoredHeader, SizeNeverEndsInAZeroByte) {
  // 39 bytes plus the name: a 217-byte name would make 256.
  for (std::size_t n : {216u, 217u, 218u}) {
    // 256 is 0x0100, whose low byte is 0 and comes first. A zero byte where a header should start
    // marks the end of an LZH archive, so a reader would stop there and lose the member. The
    // second check makes sure that padding is counted in the stored size.
    const std::string h = LzhStoredHeader(std::string(n, 'A'), 1, 0, 0);
    EXPECT_NE(h[0], 0) << n;
    EXPECT_EQ(U16(h, 0), h.size());
  }
}

TEST(ReadLzhMembers, ReadsEveryHeaderLevelAndRejectsDamage) {
  std::string archive = test::LzhLevel0Member("OLD.NAT", "abc") +
                        test::LzhLevel1Member("ONE.NAT", "defg", "PLANS") +
                        LzhStoredHeader("TWO.B07", 2, Crc16("hi"), 0) + "hi" + std::string(1, '\0');
  std::vector<LzhMemberInfo> members;
  ASSERT_EQ(ReadLzhMembers(archive, members), 0);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "OLD.NAT");
  EXPECT_EQ(members[0].level, 0);
  EXPECT_EQ(members[1].name, "PLANS/ONE.NAT");
  EXPECT_EQ(members[1].level, 1);
  EXPECT_EQ(members[1].originalSize, 4u);
  EXPECT_EQ(members[2].name, "TWO.B07");
  EXPECT_EQ(members[2].method, "-lh0-");
  EXPECT_EQ(members[2].offset + members[2].length + 1, archive.size());

  // No end marker is fine; cut data, a bad method or junk are not.
  EXPECT_EQ(ReadLzhMembers(archive.substr(0, archive.size() - 1), members), 0);
  // One byte is the end mark, the second is the i of "hi", so the last member is now shorter than
  // its header says.
  EXPECT_EQ(ReadLzhMembers(archive.substr(0, archive.size() - 2), members), 75);
  EXPECT_EQ(ReadLzhMembers("junk that is no archive at all", members), 75);
  std::string badLevel = archive;
  // The archive starts with the first header, so offset 20 is that header's level byte.
  badLevel[20] = 7;
  EXPECT_EQ(ReadLzhMembers(badLevel, members), 75);
}

class LzhWithLha : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HostHasTool("lha")) GTEST_SKIP() << "lha (Debian package lhasa) is not installed";
    dir.Write("SMITH.B07", planner);
    dir.Write("SMITH.NAT", "Jane Smith\r\n");
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  // Runs lha in the temporary directory, so archives are named without a path. A wrong status is a
  // non-fatal failure: the output is still returned and the caller's own checks run too.
  std::string Lha(const std::vector<std::string>& arguments, int expectedStatus = 0) {
    std::string output;
    EXPECT_EQ(RunHostTool("lha", arguments, dir.str(), output), expectedStatus) << output;
    return output;
  }

  TempDir dir;
  const std::string planner = PseudoRandomBytes(307840, 7);
};

TEST_F(LzhWithLha, LhaListsTestsAndExtractsWhatWeWrite) {
  ASSERT_EQ(AddToLzhArchive(Path("PLANNERS.LZH"),
                            {{"SMITH.B07", Path("SMITH.B07")}, {"SMITH.NAT", Path("SMITH.NAT")}}),
            0);
  const std::string listing = Lha({"l", "PLANNERS.LZH"});
  EXPECT_NE(listing.find("307840"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" SMITH.B07"), std::string::npos) << listing;  // case kept
  EXPECT_NE(listing.find(" SMITH.NAT"), std::string::npos) << listing;
  EXPECT_NE(Lha({"v", "PLANNERS.LZH"}).find("-lh0-"), std::string::npos);
  const std::string tested = Lha({"t", "PLANNERS.LZH"});
  EXPECT_EQ(tested.find("CRC error"), std::string::npos) << tested;

  // Unpacking into a directory of its own keeps the comparison below from reading the source file
  // of the same name.
  std::filesystem::create_directory(dir.path() / "out");
  Lha({"xfw=out", "PLANNERS.LZH", "SMITH.B07"});
  EXPECT_EQ(dir.Read("out/SMITH.B07"), planner);
  EXPECT_EQ(dir.Read("PLANNERS.LZH").back(), '\0');
}

TEST_F(LzhWithLha, AddingAgainReplacesTheMemberAndKeepsTheOthers) {
  dir.Write("JONES.NAT", "Jim Jones\r\n");
  ASSERT_EQ(AddToLzhArchive(Path("PLANNERS.LZH"), {{"SMITH.B07", Path("SMITH.B07")},
                                                   {"SMITH.NAT", Path("SMITH.NAT")},
                                                   {"JONES.NAT", Path("JONES.NAT")}}),
            0);
  // A second source file, distinct from SMITH.NAT only on a case-sensitive file system. The member
  // name passed in decides what is replaced, not the path. The new member goes to the end, so
  // JONES.NAT moves up to index 1; its size is 13 characters plus CR LF, 15.
  dir.Write("smith.nat", "Jane Q. Smith\r\n");
  ASSERT_EQ(AddToLzhArchive(Path("PLANNERS.LZH"), {{"SMITH.NAT", Path("smith.nat")}}), 0);

  std::vector<LzhMemberInfo> members;
  ASSERT_EQ(ReadLzhMembers(dir.Read("PLANNERS.LZH"), members), 0);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].name, "SMITH.B07");
  EXPECT_EQ(members[1].name, "JONES.NAT");
  EXPECT_EQ(members[2].name, "SMITH.NAT");
  EXPECT_EQ(members[2].originalSize, 15u);
  Lha({"t", "PLANNERS.LZH"});
  EXPECT_NE(Lha({"p", "PLANNERS.LZH", "SMITH.NAT"}).find("Jane Q. Smith"), std::string::npos);
  EXPECT_NE(Lha({"p", "PLANNERS.LZH", "JONES.NAT"}).find("Jim Jones"), std::string::npos);
  // No temporary file is left beside the archive.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 5);  // SMITH.B07, SMITH.NAT, smith.nat, JONES.NAT, PLANNERS.LZH
}

TEST_F(LzhWithLha, MembersOfOtherArchiversAreCopiedAsTheyAre) {
  dir.Write("OLD.LZH", test::LzhLevel0Member("OLD.NAT", "old natal\r\n") +
                           test::LzhLevel1Member("ONE.NAT", "one natal\r\n", "PLANS") +
                           std::string(1, '\0'));
  ASSERT_NE(Lha({"l", "OLD.LZH"}).find("old.nat"), std::string::npos);  // our fixture is valid
  // lha lists the names from these old headers in lower case but keeps ours as written. Finding
  // old.nat still in lower case after the add is a sign that its header was copied and not rebuilt
  // in our form.
  ASSERT_EQ(AddToLzhArchive(Path("OLD.LZH"), {{"SMITH.B07", Path("SMITH.B07")}}), 0);
  const std::string listing = Lha({"l", "OLD.LZH"});
  EXPECT_NE(listing.find("old.nat"), std::string::npos) << listing;
  EXPECT_NE(listing.find("plans/one.nat"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SMITH.B07"), std::string::npos) << listing;
  Lha({"t", "OLD.LZH"});
  EXPECT_NE(Lha({"p", "OLD.LZH", "old.nat"}).find("old natal"), std::string::npos);
}

TEST_F(LzhWithLha, AHeaderPaddedPastAZeroLowByteReadsBack) {
  // 39 + 217 would be 256, so this header needs padding. SMITH.NAT behind it is the real test: lha
  // finds it only if the stored size leads past the padding to the right place.
  const std::string longName(217, 'L');
  dir.Write(longName, "x");
  ASSERT_EQ(AddToLzhArchive(Path("LONG.LZH"),
                            {{longName, Path(longName)}, {"SMITH.NAT", Path("SMITH.NAT")}}),
            0);
  const std::string listing = Lha({"l", "LONG.LZH"});
  EXPECT_NE(listing.find(longName), std::string::npos) << listing;
  EXPECT_NE(listing.find("SMITH.NAT"), std::string::npos) << listing;
  Lha({"t", "LONG.LZH"});
}

TEST(AddToLzhArchive, FailuresLeaveTheArchiveAlone) {
  TempDir dir;
  dir.Write("JUNK.LZH", "not an archive");
  dir.Write("A.NAT", "a");
  const auto path = [&](const char* n) { return (dir.path() / n).string(); };
  // 75 comes back for an existing file that is no archive, 53 for an input that is not there, and
  // 76 for an archive whose directory is missing. A missing input must not leave an empty NEW.LZH
  // behind.
  EXPECT_EQ(AddToLzhArchive(path("JUNK.LZH"), {{"A.NAT", path("A.NAT")}}), 75);
  EXPECT_EQ(dir.Read("JUNK.LZH"), "not an archive");
  EXPECT_EQ(AddToLzhArchive(path("NEW.LZH"), {{"B.NAT", path("B.NAT")}}), 53);
  EXPECT_FALSE(dir.Exists("NEW.LZH"));
  EXPECT_EQ(AddToLzhArchive(path("NODIR/NEW.LZH"), {{"A.NAT", path("A.NAT")}}), 76);
}

}  // namespace
}  // namespace orbidex

namespace orbidex {
namespace {

// Both of our writers: a link to the archive is followed and stays a link;
// a FIFO, a directory, or a link to either, is no archive and stays as it
// was, and nothing waits for a FIFO's writer.
TEST(OwnArchiveWriters, ReplaceOnlyARegularFileThroughLinks) {
  using Writer = int (*)(const std::string&, const std::vector<ArchiveInput>&);
  // The two-parameter pointer type picks the matching form of AddToZooArchive; a call with a
  // callback does not fit it.
  const struct {
    const char* method;
    Writer add;
  } writers[] = {{"LZH", AddToLzhArchive}, {"ZOO", AddToZooArchive}};
  for (const auto& w : writers) {
    SCOPED_TRACE(w.method);
    test::TempDir dir;
    const auto path = [&](const std::string& n) { return (dir.path() / n).string(); };
    dir.Write("A.NAT", "a");
    const std::vector<ArchiveInput> input{{"A.NAT", path("A.NAT")}};
    std::filesystem::create_directories(dir.path() / "real");
    ASSERT_EQ(w.add(path("real/ARCHIVE"), input), 0);
    const auto first = std::filesystem::file_size(dir.path() / "real" / "ARCHIVE");
    // The target is relative to the link's own directory. Renaming a finished temporary file onto
    // LINKED itself would replace the link and leave real/ARCHIVE at its first size, so both are
    // checked.
    std::filesystem::create_symlink("real/ARCHIVE", dir.path() / "LINKED");
    dir.Write("B.NAT", "bb");
    ASSERT_EQ(w.add(path("LINKED"), {{"B.NAT", path("B.NAT")}}), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "LINKED"));
    EXPECT_GT(std::filesystem::file_size(dir.path() / "real" / "ARCHIVE"), first);

    // Nothing opens the other end of this FIFO. A plain blocking open for reading would wait for a
    // writer without end, so an add that did that would hang the test.
    ASSERT_EQ(mkfifo(path("PIPE").c_str(), 0600), 0);
    std::filesystem::create_symlink("PIPE", dir.path() / "TOPIPE");
    std::filesystem::create_directories(dir.path() / "FOLDER");
    std::filesystem::create_symlink("FOLDER", dir.path() / "TOFOLDER");
    for (const char* name : {"PIPE", "TOPIPE", "FOLDER", "TOFOLDER"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(w.add(path(name), input), 75);
    }
    EXPECT_EQ(std::filesystem::status(dir.path() / "PIPE").type(),
              std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "FOLDER"));
  }
}

// Kept members are copied by the kernel into the new archive, and through
// a buffer where it cannot copy (here into a pipe); an old archive that
// ends before the range does is damaged either way.
TEST(CopyRange, CopiesIntoFilesAndElsewhereAndFindsTheEndEarly) {
  test::TempDir dir;
  const std::string bytes = PseudoRandomBytes(5000, 11);
  dir.Write("OLD", bytes);
  FileHandle in(open((dir.path() / "OLD").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(in.get(), 0);
  for (const bool toPipe : {false, true}) {
    SCOPED_TRACE(toPipe ? "into a pipe" : "into a file");
    int ends[2] = {-1, -1};
    if (toPipe) {
      ASSERT_EQ(pipe(ends), 0);
    } else {
      ends[0] = open((dir.path() / "NEW").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      // Two descriptors for one open file: each FileHandle closes its own, and the file can still
      // be read after out is closed. They share one position, which is why the read below uses
      // pread at 0.
      ends[1] = dup(ends[0]);
    }
    FileHandle readEnd(ends[0]), out(ends[1]);
    ASSERT_EQ(WriteAll(out.get(), "head"), true);
    EXPECT_EQ(CopyRange(in.get(), 1000, 3000, out.get()), 0);
    // 4500 + 1000 is 500 past the end of the 5000 bytes. Up to 500 bytes may have been written
    // before the end is met, so the total is only checked to be at least 4 + 3000. Even 3504 bytes
    // fit a Linux pipe's default buffer, so writing before anyone reads does not block.
    EXPECT_EQ(CopyRange(in.get(), 4500, 1000, out.get()), 75);
    out.reset(-1);
    std::string copied(8192, '\0');
    const ssize_t n = toPipe ? read(readEnd.get(), copied.data(), copied.size())
                             : pread(readEnd.get(), copied.data(), copied.size(), 0);
    ASSERT_GE(n, 3004);
    EXPECT_EQ(copied.substr(0, 3004), "head" + bytes.substr(1000, 3000));
  }
}

}  // namespace
}  // namespace orbidex
