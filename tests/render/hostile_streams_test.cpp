// Damaged and hostile streams: each gives a clear problem or a skipped
// glyph, never a crash, a hang or a run-away allocation. The mutated
// streams run in the sanitizer build too.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "fake_programs.h"
#include "render/render_stream.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

using namespace std::string_literals;

// The count before W is taken from the data really sent, so the command is well framed; any
// mismatch lies between width and height and dataBytes. The `s` literal keeps the descriptor's
// zero bytes, at the first of which a plain C string would end.
std::string Glyph(int code, int width, int height, std::size_t dataBytes) {
  std::string d = "\4\0\16\1\0\0"s;
  Word(d, 0);
  Word(d, height);
  Word(d, width);
  Word(d, height);
  Word(d, 96);
  d += std::string(dataBytes, '\xff');
  return "\033*c" + std::to_string(code) + "E\033(s" + std::to_string(d.size()) + "W" + d;
}

struct HostileCase {
  const char* name;
  std::string stream;   // after the hand-made portrait font
  const char* problem;  // a part of the problem reported
  int sides;
};

// Cases that end in a form feed expect one side, which shows that the printer went on after the
// damage; the others expect none. In DescriptorLargerThanItsData a row of 100 dots takes 13 bytes,
// so 100 rows need 1300 where 10 are sent.
const HostileCase kHostile[] = {
    {"SoftfontCutOff", TestFontHeader(0).substr(0, 40), "ends inside a command", 0},
    {"DescriptorLargerThanItsData", Glyph('B', 100, 100, 10) + "B\f",
     "needs 1300 bytes of rows but has 10", 1},
    {"HugeGlyph", Glyph('B', 65535, 65535, 16) + "B\f", "impossible sizes", 1},
    {"HugeDataCount", "\033(s999999999W" + std::string(100, 'x'), "ends inside a command", 0},
    {"UnknownCommand", "\033&k2GA\f", "ESC \"&k2G\" is not a command", 1},
    {"HeaderTooShort", "\033*c2D\033)s10W0123456789", "shorter than 64", 0},
    {"CharacterWithoutFont", "\033*c7D" + Glyph('B', 8, 8, 8), "which has no font header", 0},
    {"SelectMissingFont", "\033(9XA\f", "selects a font ID that holds no font", 1},
    {"HugeCursorMoves", "\033&a99999999999c-99999999999R\033*p-5x99999999YA\f", "", 1},
    {"HugeRectangle", "\033*c99999999a99999999b0P\f", "", 1},
    {"StrayEscape", "\033\001A\f", "an escape that starts no command", 1},
};

class HostileStream : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileStream, ReportsAndGoesOn) {
  const HostileCase& c = GetParam();
  // The hand-made font goes first, so that letters after the damage have a font to print from.
  const PrintedStream printed = Print(TestFontDownload(0) + c.stream);
  EXPECT_EQ(static_cast<int>(printed.sides.size()), c.sides);
  const std::vector<std::string> lines = ProblemLines(printed.problems);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  // An empty `problem` demands that nothing at all is reported.
  if (*c.problem)
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
  else
    EXPECT_TRUE(lines.empty()) << all;
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Render, HostileStream, ::testing::ValuesIn(kHostile),
                         [](const auto& test) { return std::string(test.param.name); });

// Sends 998 more fonts after the first, each under its own ID. The sides are fetched only to run
// the printer through the stream; the fonts it holds and its last problem are what counts.
TEST(Render, FontsBeyondTheLimitAreNotMade) {
  std::string stream = TestFontDownload(0);
  for (int id = 2; id < 1000; ++id)
    stream += "\033*c" + std::to_string(id) + "D" + TestFontHeader(0);
  PclPrinter printer;
  StartPrinter(printer, stream);
  PageImage side;
  while (NextSide(printer, side)) {
  }
  EXPECT_LE(printer.fonts.size(), 32u);
  const std::vector<std::string> lines = ProblemLines(printer.problems);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("softfonts loaded at once"), std::string::npos) << lines.back();
}

// The lower bound matters as much as the upper: a printer that passed over noise in silence would
// also keep its report short.
TEST(Render, RandomBytesGiveAShortReport) {
  const std::string noise = orbidex::test::PseudoRandomBytes(200000, 7);
  const PrintedStream printed = Print(noise);
  EXPECT_FALSE(printed.problems.kinds.empty());
  EXPECT_LE(ProblemLines(printed.problems).size(), 41u);
}

// Passing the side limit is no failure: RenderStream still has to return true, with kMostSides
// pages and the rest named in the last problem.
TEST(Render, EndlessFormFeedsStopAtTheSideLimit) {
  std::FILE* sink = std::tmpfile();
  ASSERT_NE(sink, nullptr);
  RenderOutcome outcome;
  EXPECT_TRUE(RenderStream(std::string(kMostSides + 50, '\f'), {}, sink, outcome)) << outcome.error;
  // Closed before the ASSERT below, which on failure would return and leave the file open.
  std::fclose(sink);
  EXPECT_EQ(outcome.pages, kMostSides);
  ASSERT_FALSE(outcome.problems.kinds.empty());
  EXPECT_NE(outcome.problems.kinds.back().what.find("left out"), std::string::npos);
}

// The sample planner's first sheet, mangled: bytes flipped, dropped,
// inserted and repeated, the stream cut short.
TEST(Render, MutatedStreamsNeverBreakThePrinter) {
  std::string job, error;
  ASSERT_TRUE(
      PlannerJobStream('B', PackageFile("SAMPLE.B07"), PackageFile("ZODIAC.07L"), job, error));
  // Up to the form feed after the fold line: the download, the set-up and
  // both pages of sheet 1, side A.
  const std::string fold = std::string(PlannerSizeOf('B')->foldLine) + "\f";
  const std::string sheet = job.substr(0, job.find(fold) + fold.size());
  // Makes sure the unmangled cut prints its one side; otherwise the rounds would start from a
  // broken stream.
  ASSERT_EQ(Print(sheet).sides.size(), 1u);
  std::mt19937 random(1234);
  // n must be at least 1, as n - 1 would wrap at 0; hence the edit loop stops once the stream is
  // empty.
  const auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 400; ++round) {
    std::string stream = sheet;
    for (int edit = 0, edits = 1 + static_cast<int>(pick(12)); edit < edits && !stream.empty();
         ++edit) {
      const std::size_t at = pick(stream.size());
      switch (pick(5)) {
        case 0: stream[at] = static_cast<char>(pick(256)); break;
        case 1: stream.erase(at, 1 + pick(64)); break;
        // About half of the inserted bytes are escapes (27), so that many inserts start a command
        // in the middle of other data.
        case 2: stream.insert(at, 1, static_cast<char>(pick(2) ? 27 : pick(256))); break;
        // Repeats a stretch of up to 4096 bytes, so the 12 edits a round may have add at most 12 *
        // 4096 = 49152 bytes.
        case 3: stream.insert(at, stream.substr(at, 1 + pick(4096))); break;
        default: stream.resize(at); break;
      }
    }
    PclPrinter printer;
    StartPrinter(printer, stream);
    PageImage side;
    int sides = 0;
    // Lets one side more than the limit through, so a printer that overruns it leaves the loop and
    // fails the check below instead of running on.
    while (sides <= kMostSides && NextSide(printer, side)) {
      ++sides;
      ASSERT_TRUE((side.width == 2550 && side.height == 3300) ||
                  (side.width == 3300 && side.height == 2550));
      ASSERT_TRUE(side.Blank() ||
                  side.bits.size() == static_cast<std::size_t>(side.RowBytes() * side.height));
    }
    ASSERT_LE(sides, kMostSides) << "round " << round;
  }
}

}  // namespace
}  // namespace orbidex::render::test
