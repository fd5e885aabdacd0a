// Every reader of bytes from disk or from the terminal must survive any
// bytes: no crash, no hang, no read outside its input (the sanitizer build
// catches the last). Each parser gets the same kind of diet: fixed nasty
// inputs, random byte strings and mutations of a valid sample, all from a
// fixed seed so that a failure reproduces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archive_listing.h"
#include "archives/zoo_archive.h"
#include "archives/zoo_listing.h"
#include "holidays/holiday_dates.h"
#include "menu/document_viewer.h"
#include "natal/natal_directory.h"
#include "options/options_file.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/key_parser.h"
#include "support/headless.h"
#include "support/hostile_bytes.h"

namespace orbidex {
namespace {

using namespace std::string_view_literals;
using test::HeadlessShell;

constexpr auto kSeed = test::kHostileSeed;

// Bytes that mean something to one reader or another.
constexpr std::string_view kTelling =
    "\0\r\n\t\x1a\x1b\x7f\xff\x80\xbf\xc3\xa9\xe2\x96\x91\xf0\x9f[O;:~^$@u\",/\\-=%*. 0179AMZaz"sv;

// Controls, unclosed quotes and escapes, broken UTF-8, long runs, and line
// ends on both sides of the viewer's 256 KiB read.
std::vector<std::string> NastyInputs() {
  std::vector<std::string> inputs = {"",
                                     "\r",
                                     "\n",
                                     "\r\n",
                                     "\n\r",
                                     "\r\r\n\n",
                                     "\x1a",
                                     "\xff",
                                     "\"",
                                     "\",",
                                     ",",
                                     "/",
                                     "/A:",
                                     "/V:",
                                     "/M",
                                     "\x1b",
                                     "\x1b[",
                                     "\x1bO",
                                     "\x1b\x1b",
                                     "\x1b\x1b[",
                                     "\x1b[[",
                                     "\x1b[27;;~",
                                     "\x1b[27;5;1114112~",
                                     "\x1b[4294967296u",
                                     "\x1bO99999999999P",
                                     "\xc3",
                                     "\xe2\x96",
                                     "\xf0\x9f\x98",
                                     "\xf4\x90\x80\x80",
                                     "\xc0\x80",
                                     "\xed\xa0\x80",
                                     "\xf8\x88\x80\x80\x80",
                                     "\x80\x80\x80",
                                     "999999",
                                     "\"999999\"",
                                     "991332,X",
                                     "-",
                                     "---",
                                     "===",
                                     "-\n1 2 3 4 5 6 7 8"};
  for (char c : "\0\r\n\x1a\x1b\xff\",/-;0 "sv) inputs.push_back(std::string(4096, c));
  inputs.push_back(std::string(1, '\0'));
  inputs.push_back("\x1b[" + std::string(4000, '1') + "~");
  inputs.push_back("\x1b[" + std::string(4000, ';'));
  inputs.push_back("\x1bO" + std::string(4000, '9'));
  inputs.push_back(std::string(4000, '\xe2'));
  inputs.push_back("\"" + std::string(9000, 'x'));
  constexpr std::size_t kViewerRead = 256 * 1024;
  inputs.push_back(std::string(kViewerRead - 1, 'x') + "\r\ny");
  inputs.push_back(std::string(kViewerRead, '\r') + "\n");
  return inputs;
}

std::vector<std::string> HostileInputs(const std::string& sample) {
  std::mt19937 rng(kSeed);
  std::vector<std::string> inputs = NastyInputs();
  for (int k = 0; k < 256; ++k) inputs.push_back(test::RandomBytes(rng, kTelling));
  for (std::string& m : test::Truncations(sample)) inputs.push_back(std::move(m));
  for (std::string& m : test::FlipsAndInsertions(sample, rng, 16)) inputs.push_back(std::move(m));
  return inputs;
}

// One reader: a valid sample of what it reads and how to feed it bytes.
struct Reader {
  const char* name;
  std::string sample;
  std::function<void(HeadlessShell&, const std::string&)> feed;
};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

// Terminal input arrives in pieces of any size; a pause must leave nothing
// held.
void FeedKeys(HeadlessShell&, const std::string& bytes) {
  std::mt19937 rng(kSeed);
  KeyParser parser;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = 1 + rng() % 48;
    parser.Feed(std::string_view(bytes).substr(at, piece));
    at += piece;
    while (parser.Next()) {
    }
    if (rng() % 8 == 0) parser.Flush();
  }
  parser.Flush();
  EXPECT_FALSE(parser.Holding());
  while (parser.Next()) {
  }
}

// A fresh file each time: rewriting one in place makes ext4 flush it on
// close, which would cost more than all the reading.
void WriteFresh(HeadlessShell& hs, const std::string& name, const std::string& bytes) {
  std::filesystem::remove(hs.dir.path() / name);
  hs.dir.Write(name, bytes);
}

void FeedOptions(HeadlessShell& hs, const std::string& bytes) {
  WriteFresh(hs, std::string(kOptionsFileName), bytes);
  hs.shell->state.LastErrorCode = 0;
  LoadOptions(*hs.shell);
}

void FeedHolidays(HeadlessShell&, const std::string& bytes) {
  for (const HolidayLine& line : ReadHolidayLines(bytes)) {
    HolidayDate date;
    if (ParseHolidayDate(line.date, date)) HolidayDateField(date);
  }
}

void FeedListing(HeadlessShell&, const std::string& bytes) {
  for (ListingFormat format :
       {ListingFormat::kUnzipVerbose, ListingFormat::kUnzipShort, ListingFormat::kLha,
        ListingFormat::kLhaVerbose, ListingFormat::kArc, ListingFormat::kZoo}) {
    const std::vector<ListingLine> lines = ReadListing(format, bytes);
    FilterListing(lines, {"*.*", "SMITH.?0*", "*"});
    MatchingMembers(lines, {"*.NAT"});
  }
}

// A small archive of two stored members, as our writer makes it.
std::string ZooSample() {
  const std::string data[] = {"Jane Smith\r\n", "planner"};
  std::string archive = ZooArchiveHeader(kZooHeaderSize, 0, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    ZooStoredMember m;
    m.name = i == 0 ? "SMITH.NAT" : "SMITH.B07";
    m.size = static_cast<std::uint32_t>(data[i].size());
    m.dataOffset = static_cast<std::uint32_t>(archive.size() + ZooStoredEntry(m).size());
    m.nextEntry = m.dataOffset + m.size;
    archive += ZooStoredEntry(m) + data[i];
  }
  return archive + ZooEndEntry();
}

// Reading, listing, extracting and adding to it; a failed add leaves the
// file as it was, a successful one gives an archive that reads back whole.
void FeedZooArchive(HeadlessShell& hs, const std::string& bytes) {
  const ZooDirectory dir = ReadZooDirectory(bytes);
  ZooListing("HOSTILE.ZOO", dir.members);
  WriteFresh(hs, "HOSTILE.ZOO", bytes);
  const std::string path = (hs.dir.path() / "HOSTILE.ZOO").string();
  for (const ZooMemberInfo& m : dir.members)
    ExtractZooMember(path, m, (hs.dir.path() / "OUT.BIN").string());
  if (!hs.dir.Exists("NEW.NAT")) hs.dir.Write("NEW.NAT", "new");
  if (AddToZooArchive(path, {{"NEW.NAT", (hs.dir.path() / "NEW.NAT").string()}}) != 0) {
    EXPECT_EQ(hs.dir.Read("HOSTILE.ZOO"), bytes);
    return;
  }
  const ZooDirectory after = ReadZooDirectory(hs.dir.Read("HOSTILE.ZOO"));
  EXPECT_EQ(after.error, 0);
  ASSERT_FALSE(after.members.empty());
  EXPECT_EQ(after.members.back().name, "NEW.NAT");
}

void FeedDocument(HeadlessShell& hs, const std::string& bytes) {
  WriteFresh(hs, "HOSTILE.DOC", bytes);
  RawFile file;
  ASSERT_EQ(file.Open(hs.shell->os.files, "HOSTILE.DOC"), 0);
  std::int64_t length = 0;
  ASSERT_EQ(file.Length(length), 0);
  std::vector<std::int64_t> starts;
  BuildLineIndex(file, length, starts);
}

// A natal file without a first line is a failure the handler hears of.
void FeedNatalName(HeadlessShell& hs, const std::string& bytes) {
  WriteFresh(hs, "HOSTILE.NAT", bytes);
  hs.shell->state.LastErrorCode = 0;
  NatalPersonName(*hs.shell, "HOSTILE ");
  if (bytes.empty()) {
    EXPECT_NE(hs.shell->state.LastErrorCode, 0);
  }
}

void FeedUtf8(HeadlessShell&, const std::string& bytes) { Utf8ToCp437(bytes); }

const Reader kReaders[] = {
    {"KeyParser",
     "ab\x1b[A\x1b[1;5F\x1bOP\x1b[15~\x1b[[C\x1b[27;5;13~\x1b[97;3u\xc3\xa9\xe2\x96\x91\r\n"
     "\x1b\x1b[B\x1bx\x1b\x1b\x7f\x08\t\x1b[5^\x1b[2$\x1bOM\x1bOj\xf0\x9f\x98\x80\r",
     FeedKeys},
    {"OptionsFile",
     "/M/A:PLANNERS/E:C:\\ORBIDEX\\/F:C:\\FONTS\\/Z:ZIP/V:1.9\r\n"
     "\"/A:X,Y\"/Z:ARC\r\n   /A:Q,/E:\r\n",
     FeedOptions},
    {"HolidayLines",
     "700101,New Year's Day/Holiday\r\n  \"251225\",Christmas/Day of joy\r\n\r\n"
     "260229,Not a date\r\n999999\r\n270704,Independence Day\r\n\x1a trailing\r\n",
     FeedHolidays},
    {"ArchiveListing",
     " Length   Method    Size  Cmpr    Date    Time   CRC-32   Name\n"
     "--------  ------  ------- ---- ---------- ----- --------  ----\n"
     "  307840  Defl:N   307890   0% 2026-12-20 22:28 387eec0e  SMITH.B07\n"
     "[generic]               307840 100.0% Dec 20 22:29 smith.cht\r\n"
     "-rw-r--r--              307840  307840 100.0% -lh0- dcfc Dec 20 23:09 SMITH.B07\n"
     "SMITH.B07       307840     --       0%    307840  20 Dec 26  11:05p  dcfc\n"
     "  307840   0%   307840  20 Dec 26 22:28:00+1   DIR/smith.b07\n"
     "--------          -------  ---                            -------\n"
     "  307840           307890   0%                            1 file\n",
     FeedListing},
    {"ZooArchive", ZooSample(), FeedZooArchive},
    {"DocumentLineIndex",
     "How to use the planner\r\nLine 1\r\n\r\nA CR\ralone\r\nLast line without end", FeedDocument},
    {"NatalPersonName", "Ann Smith-Jones\r\nBase name:        SMITH\r\n", FeedNatalName},
    {"Utf8ToCp437", "Größe ░▒▓ «≈» ♪← ½ €\r\n\xc3\x28 \xe2\x82\r\n", FeedUtf8},
};

class HostileInput : public ::testing::TestWithParam<Reader> {};

TEST_P(HostileInput, SurvivesAnyBytes) {
  const Reader& reader = GetParam();
  HeadlessShell hs;
  for (const std::string& bytes : HostileInputs(reader.sample)) {
    reader.feed(hs, bytes);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileInput, ::testing::ValuesIn(kReaders),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orbidex
