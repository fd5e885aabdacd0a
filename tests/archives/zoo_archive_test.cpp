/*
 * Checks the ZOO reader, writer, listing and LZW expansion, partly on archives built by a fixture
 * and partly on ones the writer made. An archive is a header and a chain of entries, each pointing
 * to the next, ended by an entry whose next pointer is 0; the reader tests break that chain at
 * known offsets. The ZooWriter tests add files and read the archive back, using inode numbers to
 * tell adding in place from a rewrite. The remaining tests run an encoder's output through the
 * expander, whole and damaged, and check the listing's layout and rounding.
 */
#include "archives/zoo_archive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "archives/crc16.h"
#include "archives/zoo_listing.h"
#include "archives/zoo_lzw.h"
#include "fake_programs.h"
#include "file_faults.h"
#include "headless.h"
#include "zoo_fixture.h"
#include "zoo_lzw_encoder.h"

namespace orbidex {
namespace {

using test::FileSizeLimit;
using test::FixtureArchive;
using test::FixtureMember;
using test::Get16;
using test::Set32;
using test::Get32;
using test::kDate;
using test::kTime;
using test::PseudoRandomBytes;
using test::TempDir;
using test::ZooLzwEncode;
using test::ZooLzwOptions;

// Covers what an existing archive may hold: a type-1 entry with its own comment, a long name with
// a directory, a deleted member and a packed one. PACKED.B07's three bytes are not real packed
// data; tests only check that they are found or copied unchanged. The list is built once, so the
// returned reference stays valid.
const std::vector<FixtureMember>& OldArchiveMembers() {
  static const std::vector<FixtureMember> members = {
      {.type = 1, .shortName = "OLD.NAT", .data = "old natal\r\n", .comment = "from 1989"},
      {.shortName = "LONGNAME.TXT",
       .longName = "Long name.txt",
       .directory = "plans",
       .data = "long"},
      {.shortName = "GONE.B07", .longName = "GONE.B07", .data = "deleted", .deleted = true},
      {.method = 2, .shortName = "PACKED.B07", .data = "\x12\x34\x56", .originalSize = 307840},
  };
  return members;
}

TEST(ZooDirectory, ReadsTheEntriesOtherZooProgramsWrote) {
  for (bool firstFormat : {false, true}) {
    const std::string archive =
        FixtureArchive(OldArchiveMembers(), firstFormat ? "" : "our planners", firstFormat);
    const ZooDirectory dir = ReadZooDirectory(archive);
    ASSERT_TRUE(dir.header);
    ASSERT_EQ(dir.error, 0);
    ASSERT_EQ(dir.members.size(), 4u);
    struct Expected {
      const char* name;
      int type, method;
      bool deleted;
      std::uint32_t originalSize;
    };
    const Expected expected[] = {{"OLD.NAT", 1, 0, false, 11},
                                 {"plans/Long name.txt", 2, 0, false, 4},
                                 {"GONE.B07", 2, 0, true, 7},
                                 {"PACKED.B07", 2, 2, false, 307840}};
    for (std::size_t i = 0; i < 4; ++i) {
      const ZooMemberInfo& m = dir.members[i];
      EXPECT_EQ(m.name, expected[i].name);
      EXPECT_EQ(m.type, expected[i].type) << m.name;
      EXPECT_EQ(m.method, expected[i].method) << m.name;
      EXPECT_EQ(m.deleted, expected[i].deleted) << m.name;
      EXPECT_EQ(m.originalSize, expected[i].originalSize) << m.name;
      // The space taken in the file is the packed size: PACKED.B07 lists 307840 bytes originally
      // but occupies 3.
      EXPECT_EQ(archive.substr(m.dataOffset, m.packedSize), OldArchiveMembers()[i].data);
      EXPECT_EQ(m.dosDate, kDate);
      EXPECT_EQ(m.dosTime, kTime);
    }
    const ZooMemberInfo& old = dir.members[0];
    EXPECT_EQ(archive.substr(old.commentOffset, old.commentLength), "from 1989");
    EXPECT_EQ(archive.substr(dir.commentOffset, dir.commentLength),
              firstFormat ? "" : "our planners");
  }
}

TEST(ZooDirectory, DamageIsFoundWhereItIs) {
  const std::string good =
      FixtureArchive({{.shortName = "A.NAT", .longName = "A.NAT", .data = "aaaa"},
                      {.shortName = "B.NAT", .longName = "B.NAT", .data = "bbbb"}});
  // The header takes 42 bytes, so the first entry starts at 42, and the next pointer lies 6 bytes
  // into an entry.
  const std::size_t second = Get32(good, 42 + 6);  // where the first entry's next points
  // Followed blindly, this chain would go round for ever. The reader has to refuse a pointer that
  // does not lead onwards; it keeps the first member and leaves out the entry with the bad
  // pointer.
  std::string backwards = good;
  Set32(backwards, second + 6, 42);  // the second entry's next points at the first again
  std::string dataPastEnd = good;
  // Offset 24 of an entry is the packed size, and 1 << 20 is far more than this small archive
  // holds.
  Set32(dataPastEnd, second + 24, 1 << 20);
  std::string longNamePastVariablePart = good;
  // A type-2 entry has 56 bytes of fixed fields, then a variable part whose first byte is the
  // length of the long name.
  longNamePastVariablePart[42 + 56] = 100;
  std::string badTag = good;
  badTag[second] = 'X';
  struct Case {
    const char* what;
    std::string bytes;
    bool header;
    int error;
    std::size_t members;
  };
  // The last number is how many members were read before the damage; they are returned along with
  // the error. The header flag tells a file that is no archive from one damaged further on. An
  // empty file counts as intact, with no members. Cutting 51 bytes removes just the fixture's end
  // entry, so both members are read and only the end of the chain is missing.
  const Case cases[] = {
      {"intact", good, true, 0, 2},
      {"an empty file", "", true, 0, 0},
      {"no archive", "this is not a ZOO archive, only text in a file", false, 75, 0},
      {"header cut", good.substr(0, 30), false, 75, 0},
      {"cut in the second entry", good.substr(0, second + 20), true, 75, 1},
      {"cut in the second member's data", good.substr(0, second + 56 + 10), true, 75, 1},
      {"no end entry", good.substr(0, good.size() - 51), true, 75, 2},
      {"a chain that runs back", backwards, true, 75, 1},
      {"data past the end", dataPastEnd, true, 75, 1},
      {"a name longer than its part", longNamePastVariablePart, true, 75, 0},
      {"an entry without its tag", badTag, true, 75, 1},
  };
  for (const Case& c : cases) {
    const ZooDirectory dir = ReadZooDirectory(c.bytes);
    EXPECT_EQ(dir.header, c.header) << c.what;
    EXPECT_EQ(dir.error, c.error) << c.what;
    EXPECT_EQ(dir.members.size(), c.members) << c.what;
  }
}

class ZooWriter : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  // Gives a file a modification time of this local date and time.
  void Touch(const std::string& name, int year, int month, int day, int hour, int minute,
             int second) const {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so December 2026 is 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 would shift
    // summer times by an hour.
    tm.tm_isdst = -1;
    // The first element is the access time, the second the modification time, which is the one the
    // writer stores.
    const timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0);
  }
  int Add(const std::string& archive, const std::vector<std::string>& names) const {
    std::vector<ArchiveInput> inputs;
    for (const auto& n : names) inputs.push_back({n, Path(n)});
    return AddToZooArchive(Path(archive), inputs);
  }
  // The file behind the name: unchanged when the archive was added to in
  // place, a new one when it was replaced.
  ino_t Inode(const std::string& name) const {
    struct stat st {};
    // 0 stands for a file that does not exist.
    return stat(Path(name).c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Damage appears as an extra last name, so comparing with the expected list also catches a read
  // error.
  std::vector<std::string> Names(const std::string& archive) const {
    const ZooDirectory read = ReadZooDirectory(dir.Read(archive));
    std::vector<std::string> names;
    for (const auto& m : read.members) names.push_back(m.name + (m.deleted ? " (deleted)" : ""));
    if (read.error) names.push_back("damaged");
    return names;
  }
  std::size_t EntriesInDir() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
  }

  TempDir dir;
  // Random bytes do not compress, so the writer stores this file and its packed size equals the
  // original. Tests that want a compressed member use a long run of one letter.
  const std::string planner = PseudoRandomBytes(307840, 5);
};

TEST_F(ZooWriter, WhatWeWriteIsLaidOutAsTheFormatSays) {
  dir.Write("SMITH.B07", planner);
  Touch("SMITH.B07", 2026, 12, 20, 22, 28, 31);
  ASSERT_EQ(Add("PLANNERS.ZOO", {"SMITH.B07"}), 0);
  const std::string a = dir.Read("PLANNERS.ZOO");

  // The header.
  ASSERT_GE(a.size(), 42u);
  EXPECT_EQ(a.substr(0, 4), "ZOO ");
  EXPECT_EQ(a.substr(17, 3), std::string("\x1a\0\0", 3));
  EXPECT_EQ(Get32(a, 20), 0xFDC4A7DCu);
  const std::uint32_t first = Get32(a, 24);
  EXPECT_EQ(first, 42u);
  // The second number is minus the first in 32 bits: 42 + 0xFFFFFFD6 wraps to 0.
  EXPECT_EQ(first + Get32(a, 28), 0u);
  EXPECT_EQ(a[32], 2);  // version 2.0 reads it all
  EXPECT_EQ(a[33], 0);
  EXPECT_EQ(a[34], 1);
  EXPECT_EQ(Get32(a, 35), 0u);  // no archive comment
  EXPECT_EQ(Get16(a, 39), 0u);

  // The member's entry.
  const std::string e = a.substr(first);
  EXPECT_EQ(Get32(e, 0), 0xFDC4A7DCu);
  EXPECT_EQ(e[4], 2);
  EXPECT_EQ(e[5], 0);  // stored
  const unsigned variable = Get16(e, 51);
  const std::uint32_t data = Get32(e, 10);
  // 42 + 56 + 14 + 5 = 117: the header, the fixed fields, the variable part and the five-byte mark
  // before the data.
  EXPECT_EQ(data, first + 56 + variable + 5);
  EXPECT_EQ(a.substr(data - 5, 5), std::string("@)#(\0", 5));
  // DOS dates count years from 1980, so 20 December 2026 is 46 << 9 | 12 << 5 | 20. The time has
  // five bits for seconds, so 31 is kept as 15 and reads back as 30.
  EXPECT_EQ(Get16(e, 14), kDate);
  EXPECT_EQ(Get16(e, 16), kTime);  // seconds halved
  EXPECT_EQ(Get16(e, 18), Crc16(planner));
  EXPECT_EQ(Get32(e, 20), 307840u);
  EXPECT_EQ(Get32(e, 24), 307840u);
  EXPECT_EQ(e[30], 0);
  EXPECT_EQ(Get32(e, 32), 0u);
  EXPECT_EQ(std::string(e.data() + 38), "SMITH.B07");
  EXPECT_EQ(static_cast<unsigned char>(e[53]), 127u);
  ASSERT_EQ(e[56], 10);  // the long name and its NUL
  EXPECT_EQ(e[57], 0);   // no directory
  EXPECT_EQ(e.substr(58, 10), std::string("SMITH.B07\0", 10));
  EXPECT_EQ(Get16(e, 68), 0u);  // archived on Unix
  // One byte each for the lengths of name and directory, 10 for the name with its NUL and 2 for
  // the system.
  EXPECT_EQ(variable, 14u);
  std::string zeroed = e.substr(0, 56 + variable);
  zeroed[54] = zeroed[55] = 0;
  EXPECT_EQ(Get16(e, 54), Crc16(zeroed));
  EXPECT_EQ(a.substr(data, 307840), planner);

  // The chain ends in an entry whose next pointer is 0, at the end.
  const std::uint32_t next = Get32(e, 6);
  // 117 + 307840 = 307957 is where the end entry begins; its 56 bytes make the file 308013 bytes
  // long.
  EXPECT_EQ(next, data + 307840);
  ASSERT_EQ(a.size(), next + 56u);
  EXPECT_EQ(Get32(a, next), 0xFDC4A7DCu);
  EXPECT_EQ(Get32(a, next + 6), 0u);

  // A new archive gets the permissions of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(Path("PLANNERS.ZOO")).permissions()),
            0666u & ~mask);
}

TEST_F(ZooWriter, ALongNameGoesIntoTheLongNameFieldAndA83NameBeside) {
  dir.Write("Planner for June.text", "x");
  ASSERT_EQ(Add("P.ZOO", {"Planner for June.text"}), 0);
  const std::string a = dir.Read("P.ZOO");
  // The short name takes the first eight characters, the space included, and three of the
  // extension. The long name has 21 characters, 22 with its NUL.
  EXPECT_EQ(std::string(a.data() + 42 + 38), "Planner .tex");
  EXPECT_EQ(a.substr(42 + 58, 22), std::string("Planner for June.text\0", 22));
  const ZooDirectory read = ReadZooDirectory(a);
  ASSERT_EQ(read.members.size(), 1u);
  EXPECT_EQ(read.members[0].name, "Planner for June.text");
}

TEST_F(ZooWriter, AddingReplacesOneMemberAndCopiesTheRestAsTheyWere) {
  std::string old = FixtureArchive(OldArchiveMembers(), "our planners");
  old[41] = static_cast<char>(0x83);  // generations on, three kept
  dir.Write("OLD.ZOO", old);
  dir.Write("SMITH.B07", planner);
  dir.Write("old.nat", "new natal\r\n");
  dir.Write("GONE.B07", "not the deleted one");
  // old.nat replaces OLD.NAT, since names are matched without regard to case. GONE.B07 exists only
  // as a deleted member, which is kept, and the new file goes in beside it. Added members stand at
  // the end in the order given, whether they replace something or not.
  ASSERT_EQ(Add("OLD.ZOO", {"SMITH.B07", "old.nat", "GONE.B07"}), 0);

  const std::string a = dir.Read("OLD.ZOO");
  const ZooDirectory read = ReadZooDirectory(a);
  ASSERT_EQ(read.error, 0);
  std::vector<std::string> names;
  for (const auto& m : read.members) names.push_back(m.name + (m.deleted ? " (deleted)" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"plans/Long name.txt", "GONE.B07 (deleted)",
                                             "PACKED.B07", "SMITH.B07", "old.nat", "GONE.B07"}));
  EXPECT_EQ(a.substr(read.commentOffset, read.commentLength), "our planners");
  const auto data = [&a](const ZooMemberInfo& m) { return a.substr(m.dataOffset, m.packedSize); };
  EXPECT_EQ(data(read.members[0]), "long");
  EXPECT_EQ(data(read.members[1]), "deleted");
  EXPECT_EQ(data(read.members[2]), "\x12\x34\x56");
  EXPECT_EQ(read.members[2].originalSize, 307840u);
  EXPECT_EQ(data(read.members[3]), planner);
  EXPECT_EQ(data(read.members[4]), "new natal\r\n");
  // The header says what is needed to change the archive, whatever its
  // members need to be extracted.
  EXPECT_EQ(a[32], 2);
  EXPECT_EQ(a[33], 0);
  EXPECT_EQ(static_cast<unsigned char>(a[41]), 0x83u);
  // Every entry moved is checked by its CRC again, and its data follows the
  // mark zoo's repair tool looks for.
  for (const auto& m : read.members)
    EXPECT_EQ(a.substr(m.dataOffset - 5, 5), std::string("@)#(\0", 5)) << m.name;
  // The only type-1 entry, OLD.NAT, has been replaced, so each entry here is of type 2 with its
  // CRC at offset 54. That CRC covers the entry's own pointers, so an entry that moves needs a new
  // one.
  for (const auto& m : read.members) {
    std::string entry = a.substr(m.entryOffset, m.entryLength);
    const unsigned crc = Get16(entry, 54);
    entry[54] = entry[55] = 0;
    EXPECT_EQ(crc, Crc16(entry)) << m.name;
  }
  EXPECT_EQ(EntriesInDir(), 4u);  // no temporary file left
}

TEST_F(ZooWriter, AFailureLeavesTheArchiveAsItWas) {
  // 150 bytes keep the whole header but cut the chain of entries, so the file is recognised as an
  // archive and then found damaged.
  const std::string damaged = FixtureArchive(OldArchiveMembers()).substr(0, 150);
  dir.Write("SMITH.B07", planner);
  std::filesystem::create_directory(dir.path() / "DIR.ZOO");
  dir.Write("DAMAGED.ZOO", damaged);
  dir.Write("TEXT.ZOO", "not an archive");
  struct Case {
    const char* archive;
    const char* input;
    int rc;
  };
  for (const Case& c : {Case{"DAMAGED.ZOO", "SMITH.B07", 75}, Case{"TEXT.ZOO", "SMITH.B07", 75},
                        Case{"DIR.ZOO", "SMITH.B07", 75}, Case{"NEW.ZOO", "MISSING.B07", 53}})
    EXPECT_EQ(Add(c.archive, {c.input}), c.rc) << c.archive;
  EXPECT_EQ(dir.Read("DAMAGED.ZOO"), damaged);
  EXPECT_EQ(dir.Read("TEXT.ZOO"), "not an archive");
  EXPECT_FALSE(dir.Exists("NEW.ZOO"));
  EXPECT_EQ(EntriesInDir(), 4u);
}

// New names go over the end entry in place, each add linking its members
// in: the archive comes out as one add of them all would have written it.
TEST_F(ZooWriter, NewNamesAddedOneByOneInPlaceGiveTheArchiveOfOneAdd) {
  dir.Write("SMITH.B07", planner);
  dir.Write("SMITH.NAT", "Jane Smith\r\n");
  dir.Write("JONES.B07", std::string(40000, 'j'));  // compressed
  const std::vector<std::string> names{"SMITH.B07", "SMITH.NAT", "JONES.B07"};
  ASSERT_EQ(Add("ALL.ZOO", names), 0);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const bool exists = dir.Exists("ONE.ZOO");
    const std::string before = exists ? dir.Read("ONE.ZOO") : "";
    const ino_t inode = Inode("ONE.ZOO");
    // The first round creates the archive, so there is nothing to compare yet. From the second on,
    // this is where the old end entry began: bytes before it must stay, and those from there on
    // are overwritten.
    const std::uint64_t end = exists ? ReadZooDirectory(before).endEntry : 0;
    ASSERT_EQ(Add("ONE.ZOO", {name}), 0);
    if (exists) {
      EXPECT_EQ(Inode("ONE.ZOO"), inode);
      EXPECT_EQ(dir.Read("ONE.ZOO").substr(0, end), before.substr(0, end));
    }
  }
  // Compared inside EXPECT_TRUE, so a failure does not print hundreds of kilobytes of binary data.
  EXPECT_TRUE(dir.Read("ONE.ZOO") == dir.Read("ALL.ZOO"));
  EXPECT_EQ(Names("ONE.ZOO"), names);
  const ZooDirectory read = ReadZooDirectory(dir.Read("ONE.ZOO"));
  EXPECT_EQ(read.members[2].method, 2);
  for (const ZooMemberInfo& m : read.members) {
    SCOPED_TRACE(m.name);
    ASSERT_EQ(ExtractZooMember(Path("ONE.ZOO"), m, Path("OUT")), 0);
    EXPECT_TRUE(dir.Read("OUT") == dir.Read(m.name));
  }
  // 347852 is 307840 + 12 + 40000. The factor is worked out in whole KiB, 339 and 300: 39 / 339 is
  // 11.504 %, shown as 12. From the bytes themselves it would be 11.49 %, shown as 11.
  EXPECT_EQ(ZooListing("ONE.ZOO", read.members).back(), "  347852  12%   307887     3 files");
}

// Appended to in place, another writer's archive keeps every byte before
// its end entry: its type-1 entries, comments, the deleted member and the
// generations byte. The new members take the end entry's place; a name
// only a deleted member has is new.
TEST_F(ZooWriter, AnotherWritersArchiveKeepsItsBytesWhenNewNamesGoInPlace) {
  std::string old = FixtureArchive(OldArchiveMembers(), "our planners");
  old[41] = static_cast<char>(0x83);
  dir.Write("OLD.ZOO", old);
  dir.Write("SMITH.B07", planner);
  dir.Write("GONE.B07", "not the deleted one");
  const std::uint64_t end = ReadZooDirectory(old).endEntry;
  ASSERT_EQ(end, old.size() - 51);  // the fixture's type-1 end entry
  const ino_t inode = Inode("OLD.ZOO");
  ASSERT_EQ(Add("OLD.ZOO", {"SMITH.B07", "GONE.B07"}), 0);

  const std::string a = dir.Read("OLD.ZOO");
  EXPECT_EQ(Inode("OLD.ZOO"), inode);
  EXPECT_EQ(a.substr(0, end), old.substr(0, end));
  EXPECT_EQ(Names("OLD.ZOO"),
            (std::vector<std::string>{"OLD.NAT", "plans/Long name.txt", "GONE.B07 (deleted)",
                                      "PACKED.B07", "SMITH.B07", "GONE.B07"}));
  const ZooDirectory read = ReadZooDirectory(a);
  const ZooMemberInfo& smith = read.members[4];
  // The first new entry begins exactly where the old end entry did. The last old member already
  // points there, which is why nothing before it has to change.
  EXPECT_EQ(smith.entryOffset, end);
  EXPECT_EQ(a.substr(smith.dataOffset - 5, 5), std::string("@)#(\0", 5));
  EXPECT_EQ(a.substr(smith.dataOffset, smith.packedSize), planner);
  EXPECT_EQ(read.members[5].entryOffset, smith.nextEntry);
  // The chain ends in our own end entry, at the end of the file.
  EXPECT_EQ(read.endEntry, read.members[5].nextEntry);
  EXPECT_EQ(a.size(), read.endEntry + 56);
  std::string entry = a.substr(smith.entryOffset, smith.entryLength);
  const unsigned crc = Get16(entry, 54);
  entry[54] = entry[55] = 0;
  EXPECT_EQ(crc, Crc16(entry));
}

// Where appending in place would lose or misstate something, the archive
// is rewritten.
TEST_F(ZooWriter, ArchivesThatCannotTakeMembersInPlaceAreRewritten) {
  const std::string members = FixtureArchive(OldArchiveMembers());
  // The archive comment after the end entry, where a later comment goes.
  std::string commentLast = members + "added later";
  // Offset 35 of the header holds the comment's position and 39 its length, 11 for "added later".
  // New members written over the end entry would run over this text.
  Set32(commentLast, 35, static_cast<std::uint32_t>(members.size()));
  commentLast[39] = 11;
  std::string askingMore = FixtureArchive(OldArchiveMembers(), "our planners");
  askingMore[33] = 1;  // version 2.1 to change it
  struct Case {
    const char* what;
    std::string bytes;
    const char* comment;
  };
  const Case cases[] = {
      {"the archive comment past the end entry", commentLast, "added later"},
      {"a header asking for version 2.1", askingMore, "our planners"},
      {"a header of the first format", FixtureArchive(OldArchiveMembers(), "", true), ""},
  };
  dir.Write("SMITH.B07", planner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("OLD.ZOO", c.bytes);
    ASSERT_EQ(Add("OLD.ZOO", {"SMITH.B07"}), 0);
    const std::string a = dir.Read("OLD.ZOO");
    const ZooDirectory read = ReadZooDirectory(a);
    EXPECT_EQ(read.error, 0);
    // Four old members, the deleted one included, and the new one.
    EXPECT_EQ(read.members.size(), 5u);
    EXPECT_EQ(a.substr(read.commentOffset, read.commentLength), c.comment);
    EXPECT_EQ(a[32], 2);
    EXPECT_EQ(a[33], 0);
    EXPECT_EQ(a[34], 1);
    EXPECT_EQ(a.size(), read.endEntry + 56);
  }
}

// Up to the write of the one next pointer that links the new members in,
// the archive on disk reads as it was, as after a crash there; a failure
// before it (the disk full) leaves every byte as it was.
TEST_F(ZooWriter, UntilTheNewMembersAreLinkedInTheArchiveReadsAsItWas) {
  dir.Write("A.NAT", "a");
  dir.Write("SMITH.B07", planner);
  ASSERT_EQ(Add("P.ZOO", {"A.NAT"}), 0);
  const std::string old = dir.Read("P.ZOO");
  std::vector<std::string> seen;
  std::uint64_t sizeSeen = 0;
  // The callback runs when the new member is written but not yet linked in. Its entry stands where
  // the end entry was, and a next pointer of 0 there still reads as the end of the chain, so A.NAT
  // is the only member seen although the file has grown.
  ASSERT_EQ(AddToZooArchive(Path("P.ZOO"), {{"SMITH.B07", Path("SMITH.B07")}},
                            [&] {
                              const std::string now = dir.Read("P.ZOO");
                              sizeSeen = now.size();
                              seen = Names("P.ZOO");
                            }),
            0);
  EXPECT_GT(sizeSeen, old.size() + planner.size());  // the new member is written
  EXPECT_EQ(seen, std::vector<std::string>{"A.NAT"});
  EXPECT_EQ(Names("P.ZOO"), (std::vector<std::string>{"A.NAT", "SMITH.B07"}));

  const std::string two = dir.Read("P.ZOO");
  dir.Write("JONES.B07", planner);
  {
    // Leaves room for 1000 more bytes, far fewer than JONES.B07 needs, so the add fails partway
    // through. The limit ends with the block. The archive must by then be back at its old length
    // too, not just read the same.
    const FileSizeLimit full(two.size() + 1000);
    EXPECT_NE(Add("P.ZOO", {"JONES.B07"}), 0);
  }
  EXPECT_TRUE(dir.Read("P.ZOO") == two);
  EXPECT_EQ(EntriesInDir(), 4u);
}

// Replacing a member moves the entries of those after it: the archive
// comes out as one add of the members in their new order would write it.
// One moved entry lies across the first 4 MiB after the header, where the
// copy first hands its bytes to the disk.
TEST_F(ZooWriter, ReplacingAMemberGivesTheArchiveOfOneAddInTheNewOrder) {
  // 42 + 4194304 = 4194346. Once A.NAT has moved to the end, BIG.B07 comes first; taking off the
  // header (42), its entry (61 + 7), the mark (5) and 20 leaves 4194211 bytes of data. SMITH.NAT's
  // 70-byte entry then runs from 4194326 to 4194396, across the boundary. A change to BIG.B07's
  // name length or to the entry layout moves that spot, which the last two checks would catch.
  constexpr std::uint64_t kFirstBytes = 42 + (4 << 20);
  dir.Write("A.NAT", "a");
  // BIG.B07's entry and mark, then its data, end 20 bytes short of them.
  dir.Write("BIG.B07", PseudoRandomBytes(kFirstBytes - 20 - 42 - (61 + 7) - 5, 4));
  dir.Write("SMITH.NAT", "Jane Smith\r\n");
  dir.Write("JONES.B07", std::string(40000, 'j'));
  ASSERT_EQ(Add("P.ZOO", {"A.NAT", "BIG.B07", "SMITH.NAT", "JONES.B07"}), 0);
  dir.Write("A.NAT", "a again");
  ASSERT_EQ(Add("P.ZOO", {"A.NAT"}), 0);
  ASSERT_EQ(Add("ONCE.ZOO", {"BIG.B07", "SMITH.NAT", "JONES.B07", "A.NAT"}), 0);
  EXPECT_TRUE(dir.Read("P.ZOO") == dir.Read("ONCE.ZOO"));
  EXPECT_EQ(Names("P.ZOO"),
            (std::vector<std::string>{"BIG.B07", "SMITH.NAT", "JONES.B07", "A.NAT"}));
  const ZooMemberInfo smith = ReadZooDirectory(dir.Read("P.ZOO")).members[1];
  EXPECT_LT(smith.entryOffset, kFirstBytes);
  EXPECT_GT(smith.entryOffset + smith.entryLength, kFirstBytes);
}

TEST_F(ZooWriter, AnEmptyFileTakesItsFirstMembers) {
  // There is no header to keep here, so the add has to write one and not refuse the file as junk.
  dir.Write("EMPTY.ZOO", "");
  dir.Write("A.NAT", "a");
  ASSERT_EQ(Add("EMPTY.ZOO", {"A.NAT"}), 0);
  const ZooDirectory read = ReadZooDirectory(dir.Read("EMPTY.ZOO"));
  ASSERT_EQ(read.members.size(), 1u);
  EXPECT_EQ(read.members[0].name, "A.NAT");
}

TEST_F(ZooWriter, ExtractsAStoredMemberOnlyWhenItsDataIsWhole) {
  std::string archive = FixtureArchive(
      {{.shortName = "SMITH.B07", .longName = "SMITH.B07", .data = planner},
       {.method = 2, .shortName = "PACKED.B07", .data = "\x12\x34", .originalSize = 9},
       {.shortName = "BAD.NAT", .longName = "BAD.NAT", .data = "natal"}});
  // Read before the byte below is flipped. Only member data changes, not the directory, so these
  // offsets still hold.
  const ZooDirectory read = ReadZooDirectory(archive);
  ASSERT_EQ(read.members.size(), 3u);
  archive[read.members[2].dataOffset] ^= 1;  // the data no longer fits its CRC
  dir.Write("P.ZOO", archive);
  // Files already standing at the output paths show whether a failed extraction touches them.
  dir.Write("PACKED.B07", "kept");
  dir.Write("BAD.NAT", "kept");

  EXPECT_EQ(ExtractZooMember(Path("P.ZOO"), read.members[0], Path("OUT.B07")), 0);
  EXPECT_EQ(dir.Read("OUT.B07"), planner);
  EXPECT_EQ(ExtractZooMember(Path("P.ZOO"), read.members[1], Path("PACKED.B07")), 75);
  EXPECT_EQ(ExtractZooMember(Path("P.ZOO"), read.members[2], Path("BAD.NAT")), 75);
  EXPECT_EQ(dir.Read("PACKED.B07"), "kept");
  EXPECT_EQ(dir.Read("BAD.NAT"), "kept");
  EXPECT_EQ(EntriesInDir(), 4u);
}

TEST(ZooListing, ThePlannerLineAsZooShowedIt) {
  ZooMemberInfo planner;
  planner.name = "SMITH.B07";
  planner.originalSize = planner.packedSize = 307840;
  planner.dosDate = kDate;
  planner.dosTime = kTime;
  ZooMemberInfo packed = planner;
  packed.name = "A\r\nB.NAT";
  packed.originalSize = 1000;
  packed.packedSize = 250;
  // Year 20 after 1980, month 1, day 5, listed as 5 Jan 00. In the name, CR and LF each become a
  // question mark, so a name cannot split its line of the listing.
  packed.dosDate = (20u << 9) | (1u << 5) | 5u;
  packed.dosTime = 0;
  EXPECT_EQ(ZooListing("PLANNERS.ZOO", {planner, packed}),
            (std::vector<std::string>{
                "Archive PLANNERS.ZOO:",
                "Length    CF  Size Now  Date      Time",
                "--------  --- --------  --------- --------",
                "  307840   0%   307840  20 Dec 26 22:28:30   SMITH.B07",
                "    1000  75%      250   5 Jan 00 00:00:00   A??B.NAT",
                "--------  --- --------  --------- --------",
                "  308840   0%   308090     2 files",
            }));
}

}  // namespace
}  // namespace orbidex

namespace orbidex {
namespace {

// Joins the pieces the expander delivers. The returned string also holds what came out before a
// failure, so the outcome has to be read from result.
std::string Expanded(const std::string& packed, std::uint64_t size, ZooExpansion& result) {
  std::string out;
  result =
      ExpandZooLzw(ReadFromBytes(packed), 0, packed.size(), size, [&out](std::string_view bytes) {
        out += bytes;
        return true;
      });
  return out;
}

// 5920 lines of 43 or 44 bytes, 259867 in all. Only the number differs, and it starts again after
// 96, so the text packs well without being one repeated line.
std::string PlannerLikeText() {
  std::string text;
  for (int line = 0; line < 5920; ++line)
    text += "  Mo 12 Jan   Sun Cap 21.4  Moon Ari " + std::to_string(line % 97) + "   \r\n";
  return text;
}

TEST(ZooLzw, ExpandsWhatTheEncoderPacked) {
  struct Case {
    const char* what;
    std::string data;
    ZooLzwOptions options{};
  };
  // In a run of one byte, the code after the first a stands for aa, which the expander can only
  // complete on receiving that very code. Such a code is valid, unlike one further past the table.
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"one byte repeated: each code the one being defined", std::string(70000, 'a')},
      {"incompressible: the table fills and is cleared", PseudoRandomBytes(200000, 3)},
      {"planner text: codes of every width", PlannerLikeText()},
      {"clears in the middle", PlannerLikeText().substr(0, 20000), {.clearEvery = 300}},
      {"every byte value",
       [] {
         // The second 256 bytes repeat the first, so strings learnt in the first half can be used
         // in the second.
         std::string all;
         for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
         return all + all;
       }()},
  };
  for (const Case& c : cases) {
    const std::string packed = ZooLzwEncode(c.data, c.options);
    ZooExpansion result = ZooExpansion::kDamaged;
    const std::string out = Expanded(packed, c.data.size(), result);
    EXPECT_EQ(result, ZooExpansion::kDone) << c.what;
    EXPECT_TRUE(out == c.data) << c.what;
  }
  // Guards the encoder itself: if it sent nothing but single bytes, the round trips above would
  // still pass without testing any string codes.
  EXPECT_LT(ZooLzwEncode(PlannerLikeText()).size(), PlannerLikeText().size() / 3);
}

TEST(ZooLzw, DamagedDataIsTheArchivesFailure) {
  const std::string text = PlannerLikeText().substr(0, 5000);
  const std::string packed = ZooLzwEncode(text);
  // A 9-bit code far past the table, right after the first byte.
  std::string undefined = ZooLzwEncode("ab");
  // Codes are packed low bit first, so the third 9-bit code lies in bits 18 to 26, across bytes 2
  // and 3. The two masks set its upper eight bits, which makes it 510 or 511.
  undefined[2] = static_cast<char>(undefined[2] | 0xF8);
  undefined[3] = static_cast<char>(undefined[3] | 0x07);
  // The clear code, then 258, no byte, in two 9-bit codes.
  const std::string notAByte("\x00\x05\x02", 3);
  struct Case {
    const char* what;
    std::string packed;
    std::uint64_t size;
  };
  // Without the end code all the text comes out and the data still counts as damaged, as it does
  // when the listed size is one too small or one too large. Straight after a clear the table holds
  // no strings, so 258 cannot stand for anything.
  const Case cases[] = {
      {"data that ends early", packed.substr(0, packed.size() / 2), text.size()},
      {"no end code", ZooLzwEncode(text, {.withoutEnd = true}), text.size()},
      {"more than the listed size", packed, text.size() - 1},
      {"less than the listed size", packed, text.size() + 1},
      {"a code not yet defined", undefined, 2},
      {"a string code where a byte must come", notAByte, 2},
      {"nothing at all", "", 0},
  };
  for (const Case& c : cases) {
    ZooExpansion result = ZooExpansion::kDone;
    const std::string out = Expanded(c.packed, c.size, result);
    EXPECT_EQ(result, ZooExpansion::kDamaged) << c.what;
    // The listed size is a ceiling even for bad data: output has to stop there, however much more
    // the codes would give.
    EXPECT_LE(out.size(), c.size) << c.what;
  }
}

TEST(ZooLzw, ACompressedMemberIsExtractedAndADamagedOneTouchesNothing) {
  TempDir dir;
  const std::string planner = PlannerLikeText().substr(0, 307840);
  std::string bad = ZooLzwEncode(planner);
  // Depending on which codes the flipped bits hit, the expansion breaks off or yields other bytes
  // that miss the CRC. Either way the result must be kDamaged.
  bad[bad.size() / 2] ^= 0x5A;
  dir.Write("P.ZOO",
            FixtureArchive({{.method = 1,
                             .shortName = "SMITH.B07",
                             .data = ZooLzwEncode(planner),
                             .original = planner},
                            {.method = 1, .shortName = "BAD.B07", .data = bad, .original = planner},
                            {.method = 7, .shortName = "ODD.B07", .data = "??", .original = "x"}}));
  const ZooDirectory read = ReadZooDirectory(dir.Read("P.ZOO"));
  ASSERT_EQ(read.members.size(), 3u);
  const auto path = [&dir](const char* name) { return (dir.path() / name).string(); };
  // Starts at a value other than the expected one, so kDone below can only come from the call.
  ZooExpansion why = ZooExpansion::kDamaged;
  EXPECT_EQ(ExtractZooMember(path("P.ZOO"), read.members[0], path("SMITH.B07"), &why), 0);
  EXPECT_EQ(why, ZooExpansion::kDone);
  EXPECT_TRUE(dir.Read("SMITH.B07") == planner);

  dir.Write("BAD.B07", "the user's own");
  dir.Write("ODD.B07", "the user's own");
  EXPECT_EQ(ExtractZooMember(path("P.ZOO"), read.members[1], path("BAD.B07"), &why), 75);
  EXPECT_EQ(why, ZooExpansion::kDamaged);
  // Both failures return 75; only the reason passed back tells damaged data from a method that is
  // not known.
  EXPECT_EQ(ExtractZooMember(path("P.ZOO"), read.members[2], path("ODD.B07"), &why), 75);
  EXPECT_EQ(why, ZooExpansion::kUnknownMethod);
  EXPECT_EQ(dir.Read("BAD.B07"), "the user's own");
  EXPECT_EQ(dir.Read("ODD.B07"), "the user's own");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 4u);  // no temporary file left
}

// From bytes, 17000 of 307840 saves 94.48 %, shown as 94; from 16 of 300 KiB it is 94.67 %, shown
// as 95. Halves go up: 995 of 1000 saves 0.5 %, shown as 1, and 5 of 1000 saves 99.5 %, shown as
// 100. A member that grew from 100 to 120 shows 0, not a negative factor, and an empty one must
// not divide by zero.
TEST(ZooListing, TheFactorIsRoundedAsZooRoundsIt) {
  struct Case {
    std::uint32_t original, packed;
    const char* factor;
  };
  // Over 32000 bytes zoo counts KiB: 307840 and 17000 are 300 and 16.
  for (const Case& c :
       {Case{307840, 17000, " 95%"}, Case{1000, 995, "  1%"}, Case{1000, 994, "  1%"},
        Case{1000, 6, " 99%"}, Case{1000, 5, "100%"}, Case{0, 0, "  0%"}, Case{100, 120, "  0%"}}) {
    ZooMemberInfo m;
    m.name = "A.B07";
    m.originalSize = c.original;
    m.packedSize = c.packed;
    // The length fills the first 8 characters of the line; the next 5 are a space and the four
    // characters of the factor.
    EXPECT_EQ(ZooListingLine(m).substr(8, 5), std::string(" ") + c.factor)
        << c.original << " " << c.packed;
  }
}

}  // namespace
}  // namespace orbidex
