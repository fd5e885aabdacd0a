/*
 * Checks the scan that fills the shell's file name table from a directory, and the reader that
 * takes a person's name from the first line of a natal file. The tests put real files into the
 * headless shell's directory, call one of the two functions and compare the result, the table and
 * LastErrorCode. That code is state shared by both functions, so the loops that read names clear
 * it before each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "natal/natal_directory.h"
#include "platform/errors.h"
#include "support/file_faults.h"
#include "support/headless.h"
#include "ui/colours.h"

namespace orbidex {
namespace {

using test::HeadlessShell;

class NatalDirectoryTest : public ::testing::Test {
 protected:
  // The member h has to stay declared before shell: members are initialised in declaration order,
  // and shell refers to the object that h holds.
  NatalDirectoryTest() : shell(*h.shell) { ApplyColourScheme(shell); }

  void MakeDirectory(const std::string& name) {
    std::filesystem::create_directory(h.dir.path() / name);
  }
  std::int16_t Scan(const std::string& pattern = "*.NAT") {
    // Zeroed first, so a count seen afterwards cannot be left over from an earlier scan in the
    // same test.
    shell.fileNames.count = 0;
    return ScanNatalDirectory(shell, pattern);
  }

  HeadlessShell h;
  Shell& shell;
};

TEST_F(NatalDirectoryTest, ScanKeepsListingOrderAndSplitsNames) {
  h.dir.Write("SMITH.NAT", "John Smith\r\n");
  h.dir.Write("ann.nat", "Ann Lee\r\n");
  h.dir.Write("LONGNAME.NAT", "Eight Chars\r\n");
  h.dir.Write("README.TXT", "not natal\r\n");
  h.dir.Write(".HIDE.NAT", "dot files are hidden\r\n");
  h.dir.Write("TOOLONGNAME.NAT", "not an 8.3 name\r\n");
  // A directory whose name matches is listed like a file, so four entries are expected: SMITH,
  // ann, LONGNAME and OLD. ARCHIVE does not match the pattern.
  MakeDirectory("OLD.NAT");
  MakeDirectory("ARCHIVE");

  // An unusual colour pair, set before the scan, shows below that the progress name is written in
  // whatever colours are current.
  shell.screen().SetColours(3, 5);
  EXPECT_EQ(Scan(), 0);

  std::vector<DirEntry> listed;
  ASSERT_EQ(shell.os.files.List("*.NAT", listed), 0);
  ASSERT_EQ(shell.fileNames.count, 4);
  std::set<std::string> names;
  // The table counts from 1 and the listing from 0, hence slot - 1. Comparing with a second
  // listing avoids assuming a directory order.
  for (int i = 1; i <= 4; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const std::string base = listed[slot - 1].name.substr(0, listed[slot - 1].name.find('.'));
    // Names are stored blank-padded to eight characters: ANN plus eight blanks, cut at eight,
    // gives ANN and five blanks.
    EXPECT_EQ(shell.fileNames.names[slot], (base + "        ").substr(0, 8));
    EXPECT_EQ(shell.fileNames.extensions[slot], "NAT");
    EXPECT_EQ(shell.fileNames.marks[slot], " ");
    names.insert(shell.fileNames.names[slot]);
  }
  EXPECT_EQ(names, (std::set<std::string>{"ANN     ", "LONGNAME", "OLD     ", "SMITH   "}));
  EXPECT_FALSE(shell.fileNames.listingCut);

  // The last name found stays on show, in the caller's colours.
  EXPECT_EQ(shell.screen().Text(22, 21, 8), shell.fileNames.names[4]);
  EXPECT_EQ(h.ColoursAt(22, 21), "3/5");
  EXPECT_EQ(h.ColoursAt(22, 28), "3/5");
}

TEST_F(NatalDirectoryTest, ScanReportsOnlyRealFailures) {
  EXPECT_EQ(Scan(), 0);  // nothing matching is the listing's ordinary end
  EXPECT_EQ(shell.fileNames.count, 0);
  EXPECT_EQ(shell.state.LastErrorCode, 0);

  // A missing directory is an error, unlike a pattern without matches, and is both returned and
  // recorded.
  EXPECT_EQ(Scan("NOWHERE\\*.NAT"), err::kPathNotFound);
  EXPECT_EQ(shell.fileNames.count, 0);
  EXPECT_EQ(shell.state.LastErrorCode, err::kPathNotFound);
}

TEST_F(NatalDirectoryTest, ScanStopsAtTheTableCapacity) {
  struct Case {
    int files;
    int kept;
    bool cut;
  };
  const Case cases[] = {{511, 511, false}, {512, 512, false}, {513, 512, true}, {600, 512, true}};
  // Kept across the cases, so each adds just the files still lacking: 511, then 1, 1 and 87.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    for (; made < c.files; ++made) h.dir.Write("P" + std::to_string(1000 + made) + ".NAT", "x\r\n");
    EXPECT_EQ(Scan(), 0);
    EXPECT_EQ(shell.fileNames.count, c.kept);
    EXPECT_EQ(shell.fileNames.listingCut, c.cut);
    // Slot 0 is skipped because entries start at 1. A set as large as the count proves that no
    // name fills two slots.
    std::set<std::string> distinct(shell.fileNames.names.begin() + 1,
                                   shell.fileNames.names.begin() + 1 + c.kept);
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.kept));
  }
}

TEST_F(NatalDirectoryTest, PersonNameIsTheFirstLineOnly) {
  const std::string megabyte(1 << 20, 'M');
  h.dir.Write("SMITH.NAT", "  John Smith  \r\nline 2\r\n");
  h.dir.Write("LF.NAT", "Ann Lee\nline 2\n");
  h.dir.Write("NOEOL.NAT", "Mary Jones");
  // The length is passed because the text contains a zero byte, at which a plain C string would
  // end.
  h.dir.Write("BINARY.NAT", std::string("\x01\xfe\x00z\r\n\xff\xff", 8));
  h.dir.Write("BIG.NAT", megabyte + "\r\nline 2\r\n");
  h.dir.Write("LONECR.NAT", "A\rB\r\n");
  struct Case {
    std::string baseName;
    std::string person;
  };
  const Case cases[] = {
      {"SMITH", "  John Smith  "},     // blanks and case as stored
      {"SMITH   ", "  John Smith  "},  // a padded table name
      {"smith", "  John Smith  "},
      {"LF", "Ann Lee"},
      {"NOEOL", "Mary Jones"},
      {"BINARY", std::string("\x01\xfe\x00z", 4)},
      {"BIG", megabyte.substr(0, TextReader::kLineLimit)},  // cut where every line is
      {"LONECR", "A\rB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseName);
    shell.state.LastErrorCode = 0;
    EXPECT_EQ(NatalPersonName(shell, c.baseName), c.person);
    EXPECT_EQ(shell.state.LastErrorCode, 0);
  }
}

TEST_F(NatalDirectoryTest, PersonNameOfAnUnreadableFileIsEmptyAndRecorded) {
  // Three ways to have no first line: a file without content, a directory, and a name that does
  // not exist.
  h.dir.Write("EMPTY.NAT", "");
  MakeDirectory("X.NAT");
  for (const std::string baseName : {"EMPTY", "X", "NOBODY"}) {
    SCOPED_TRACE(baseName);
    shell.state.LastErrorCode = 0;
    EXPECT_EQ(NatalPersonName(shell, baseName), "");
    EXPECT_NE(shell.state.LastErrorCode, 0);
  }
}

TEST_F(NatalDirectoryTest, FailingReadsAndDevicesAreRecorded) {
  h.dir.Write("SMITH.NAT", "John Smith\r\n");
  h.dir.Write("ANN.NAT", "Ann Lee\r\n");
  test::InjectedFaults faults;
  faults.Fail(FileCall::kOpenRead, "SMITH.NAT", err::kDeviceIo)
      .Fail(FileCall::kReadLine, "ANN.NAT", err::kDiskMedia);
  // The faults are shared by pointer, so the listing fault added further down works without a
  // second call.
  h.platform->files.SetFaults(&faults);
  const std::pair<const char*, int> cases[] = {{"SMITH", err::kDeviceIo}, {"ANN", err::kDiskMedia}};
  for (const auto& [baseName, error] : cases) {
    SCOPED_TRACE(baseName);
    shell.state.LastErrorCode = 0;
    EXPECT_EQ(NatalPersonName(shell, baseName), "");
    EXPECT_EQ(shell.state.LastErrorCode, error);
  }

  // A listing that fails on the way: its error is the scan's result.
  faults.Fail(FileCall::kList, "*.NAT", err::kDeviceIo);
  shell.state.LastErrorCode = 0;
  EXPECT_EQ(Scan(), err::kDeviceIo);
  EXPECT_EQ(shell.fileNames.count, 0);
  EXPECT_EQ(shell.state.LastErrorCode, err::kDeviceIo);
}

TEST_F(NatalDirectoryTest, AHugeNatalFileGivesItsFirstLineCut) {
  // The 64-bit operand matters, since 2 << 30 does not fit a 32-bit int. The hole reads as zero
  // bytes without a line end, so the name is cut at the line limit.
  h.dir.WriteWithHole("BIG.NAT", "", std::int64_t{2} << 30);
  const long before = test::PeakMemoryKilobytes();
  EXPECT_EQ(NatalPersonName(shell, "BIG"), std::string(TextReader::kLineLimit, '\0'));
  // Growth under 16 MB for a 2 GB file means that the reader does not load the whole file.
  EXPECT_LT(test::PeakMemoryKilobytes() - before, 16 * 1024);
}

}  // namespace
}  // namespace orbidex
