// The program as a user runs it: which files it reads and writes, what it
// says, its exit status, and the order and paper of duplex output.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "headless.h"
#include "render/pdf_output.h"
#include "render/render_stream.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

using orbidex::test::TempDir;

struct ProgramCase {
  const char* name;
  const char* input;  // file name in the directory
  std::string stream;
  std::vector<std::string> arguments;
  int status;
  const char* says;  // part of what it prints
  const char* pdf;   // the PDF it leaves, or ""
};

const std::string kOneSide = TestFontDownload(0) + "A\f";
// An old LPT1.PRN that a second job was added to.
const std::string kTwoJobs = kOneSide + TestFontDownload(0) + "AA\fAAA\f";

const ProgramCase kPrograms[] = {
    {"ReadsLpt1ByDefault", "LPT1.PRN", kOneSide, {}, 0, "LPT1.PDF: 1 pages", "LPT1.PDF"},
    {"KeepsTheCaseOfTheExtension",
     "lpt1.prn",
     kOneSide,
     {"lpt1.prn"},
     0,
     "lpt1.pdf: 1 pages",
     "lpt1.pdf"},
    {"WritesWhereToldTo",
     "JOB.PRN",
     kOneSide,
     {"-o", "OUT.PDF", "JOB.PRN"},
     0,
     "OUT.PDF",
     "OUT.PDF"},
    {"NamesAnUnknownCommand",
     "LPT1.PRN",
     TestFontDownload(0) + "\033&l2AA\f",
     {},
     1,
     "ESC \"&l2A\" is not a command",
     "LPT1.PDF"},
    {"MissingInput", "OTHER.PRN", kOneSide, {}, 2, "cannot read LPT1.PRN", ""},
    {"EmptyStream", "LPT1.PRN", "", {}, 2, "prints no side; no PDF written", ""},
    {"DuplexNeedsBothSides", "LPT1.PRN", kOneSide, {"--duplex"}, 2, "prints 1 sides", ""},
    {"NeverOverwritesItsInput",
     "X.PDF",
     kOneSide,
     {"-o", "X.PDF", "X.PDF"},
     2,
     "would replace its own input",
     ""},
    {"UnknownOption", "LPT1.PRN", kOneSide, {"--colour"}, 2, "unknown option --colour", ""},
    {"NamesWhereEachJobBegins",
     "LPT1.PRN",
     kTwoJobs,
     {},
     0,
     "LPT1.PRN: job 2 begins at byte ",
     "LPT1.PDF"},
    {"PicksAJob", "LPT1.PRN", kTwoJobs, {"--job", "2"}, 0, "LPT1.PDF: 2 pages", "LPT1.PDF"},
    {"NoSuchJob",
     "LPT1.PRN",
     kTwoJobs,
     {"--job", "3"},
     2,
     "there is no job 3: the stream holds 2 print jobs",
     ""},
    // Each job's sides A and B pair up within the job.
    {"DuplexPairsSidesWithinAJob",
     "LPT1.PRN",
     kTwoJobs,
     {"--duplex"},
     2,
     "but job 1 prints 1 sides",
     ""},
    {"JobsCountFromOne", "LPT1.PRN", kTwoJobs, {"--job", "0"}, 2, "a job number from 1", ""},
};

class Program : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Program, ReadsWritesAndSays) {
  const ProgramCase& c = GetParam();
  TempDir dir;
  dir.Write(c.input, c.stream);
  const ProgramRun run = Tivorepa(c.arguments, dir.str());
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  ExpectFilesLeft(dir.path(), c.input, c.pdf);
}

INSTANTIATE_TEST_SUITE_P(Render, Program, ::testing::ValuesIn(kPrograms),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Render, TheJobsAreListedWithTheirFirstByteAndPages) {
  TempDir dir;
  dir.Write("LPT1.PRN", kTwoJobs);
  const std::string output = Tivorepa({}, dir.str()).output;
  EXPECT_NE(output.find("LPT1.PRN holds 2 print jobs; --job N renders one of them alone"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("job 1 begins at byte 0: pages 1 to 1\n"), std::string::npos) << output;
  EXPECT_NE(
      output.find("job 2 begins at byte " + std::to_string(kOneSide.size()) + ": pages 2 to 3\n"),
      std::string::npos)
      << output;
  // One job says nothing of jobs.
  dir.Write("LPT1.PRN", kOneSide);
  EXPECT_EQ(Tivorepa({}, dir.str()).output.find("job"), std::string::npos);
}

std::string PdfOf(std::string_view stream, const RenderRequest& request) {
  RenderOutcome outcome;
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(RenderStream(stream, request, file, outcome)) << outcome.error;
  std::string pdf(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(pdf.data(), 1, pdf.size(), file), pdf.size());
  std::fclose(file);
  return pdf;
}

TEST(Render, AJobAloneIsPrintedAsItsOwnStream) {
  RenderRequest whole, second;
  second.job = 2;
  const std::string alone = PdfOf(kTwoJobs.substr(kOneSide.size()), whole);
  EXPECT_EQ(PdfOf(kTwoJobs, second), alone);
  EXPECT_NE(PdfOf(kTwoJobs, whole), alone);
}

// cairo dates a PDF by the clock unless told otherwise: two renders a
// second apart must not differ.
TEST(Render, TheSameStreamGivesTheSameBytes) {
  TempDir dir;
  dir.Write("LPT1.PRN", kTwoJobs);
  ASSERT_EQ(Tivorepa({"-o", "FIRST.PDF"}, dir.str()).status, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(Tivorepa({"-o", "SECOND.PDF"}, dir.str()).status, 0);
  EXPECT_EQ(dir.Read("FIRST.PDF"), dir.Read("SECOND.PDF"));
  EXPECT_EQ(dir.Read("FIRST.PDF").find("Date"), std::string::npos);
}

struct DateCase {
  const char* sourceDateEpoch;
  const char* date;
};

const DateCase kDates[] = {
    {"0", "1970-01-01T00:00:00Z"},
    {"1766300000", "2025-12-21T06:53:20Z"},
    {nullptr, ""},
    {"", ""},
    {"12 ", ""},
    {"-1", ""},
    {"soon", ""},
    {"99999999999999999999", ""},
};

TEST(Render, SourceDateEpochDatesThePdf) {
  for (const DateCase& c : kDates)
    EXPECT_EQ(CreationDateOf(c.sourceDateEpoch), c.date)
        << (c.sourceDateEpoch ? c.sourceDateEpoch : "unset");
  RenderRequest dated;
  dated.creationDate = CreationDateOf("1766300000");
  EXPECT_NE(PdfOf(kOneSide, dated).find("20251221065320Z)"), std::string::npos);
}

TEST(Render, AFailedRunLeavesTheOldPdf) {
  TempDir dir;
  dir.Write("LPT1.PRN", "");
  dir.Write("LPT1.PDF", "the last good one");
  EXPECT_EQ(Tivorepa({}, dir.str()).status, 2);
  EXPECT_EQ(dir.Read("LPT1.PDF"), "the last good one");
}

// Renders a stream with --duplex into a throwaway PDF and PNG sides in dir.
bool RenderDuplexPages(const std::string& stream, const TempDir& dir, RenderOutcome& outcome) {
  RenderRequest request;
  request.duplex = true;
  request.pngPrefix = (dir.path() / "SIDE").string();
  std::FILE* pdf = std::tmpfile();
  const bool rendered = RenderStream(stream, request, pdf, outcome);
  std::fclose(pdf);
  return rendered;
}

// Two sheets, landscape: side A of sheets 1 and 2, then side B of both;
// side n carries n glyphs.
TEST(Render, DuplexPutsEachSheetsSidesTogetherOnPortraitPaper) {
  std::string stream = TestFontDownload(1) + "\033&l1o6d1e5.01C\033(1X";
  for (int side = 1; side <= 4; ++side)
    stream += "\033&a0c0R" + std::string(static_cast<std::size_t>(side), 'A') + "\f";
  TempDir dir;
  RenderOutcome outcome;
  ASSERT_TRUE(RenderDuplexPages(stream, dir, outcome)) << outcome.error;
  ASSERT_EQ(outcome.pngFiles.size(), 4u);
  std::vector<int> glyphs;
  for (const std::string& file : outcome.pngFiles) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    EXPECT_EQ(image.width, 2550u);
    EXPECT_EQ(image.height, 3300u);
    int dark = 0, lowest = 0, leftmost = 1 << 30;
    for (std::size_t i = 0; i < grey.size(); ++i)
      if (grey[i] < 128) {
        ++dark;
        lowest = std::max(lowest, static_cast<int>(i / image.width));
        leftmost = std::min(leftmost, static_cast<int>(i % image.width));
      }
    png_image_free(&image);
    glyphs.push_back(dark / kTestGlyph.Dots());
    // The side's top-left corner lies at the paper's bottom-left: its first
    // line runs up the left edge from the bottom.
    EXPECT_GT(lowest, 3300 - 60 - 24 * 2);
    EXPECT_LT(leftmost, 80) << file;
  }
  EXPECT_EQ(glyphs, (std::vector<int>{1, 3, 2, 4}));
}

}  // namespace
}  // namespace orbidex::render::test

namespace orbidex::render::test {
namespace {

struct TurnCase {
  char letter;
  const char* font;
  DuplexEdge edge;
};

const TurnCase kTurns[] = {
    {'B', "ZODIAC.07L", DuplexEdge::kShort},
    {'P', "ZODIAC.05P", DuplexEdge::kLong},
    {'W', "ZODIAC.04P", DuplexEdge::kLong},
};

class DuplexTurn : public ::testing::TestWithParam<TurnCase> {};

// Page 1's first character on side A of sheet 1 and page 2's last one at
// the top of side B: turned over on the edge the program names, the sheet
// has page 2 behind page 1, the two corners by the fold back to back.
TEST_P(DuplexTurn, PageTwoComesBehindPageOneTheSameWayUp) {
  const TurnCase& c = GetParam();
  const PlannerSize& size = *PlannerSizeOf(c.letter);
  const std::string stream = SoftfontDownload(PackageFile(c.font)) + std::string(size.pageSetUp) +
                             std::string(kSelectSoftfont) + std::string(size.rightPage) + "H\f" +
                             std::string(size.leftPage) + std::string(49, ' ') + "H\f";
  TempDir dir;
  RenderOutcome outcome;
  ASSERT_TRUE(RenderDuplexPages(stream, dir, outcome)) << outcome.error;
  EXPECT_EQ(DuplexEdgeOf(outcome), c.edge);
  ASSERT_EQ(outcome.pngFiles.size(), 2u);
  std::array<std::pair<double, double>, 2> centre{};
  for (std::size_t s = 0; s < 2; ++s) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, outcome.pngFiles[s].c_str()));
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    double sx = 0, sy = 0, n = 0;
    for (std::size_t i = 0; i < grey.size(); ++i)
      if (grey[i] < 128) {
        double x = static_cast<double>(i % image.width), y = static_cast<double>(i / image.width);
        // The back, seen through the sheet from the front once turned over.
        if (s == 1 && c.edge == DuplexEdge::kLong) x = image.width - 1 - x;
        if (s == 1 && c.edge == DuplexEdge::kShort) y = image.height - 1 - y;
        sx += x, sy += y, ++n;
      }
    png_image_free(&image);
    ASSERT_GT(n, 0);
    centre[s] = {sx / n, sy / n};
  }
  EXPECT_LT(std::abs(centre[0].first - centre[1].first), 80) << "across";
  EXPECT_LT(std::abs(centre[0].second - centre[1].second), 80) << "along";
}

INSTANTIATE_TEST_SUITE_P(Render, DuplexTurn, ::testing::ValuesIn(kTurns),
                         [](const auto& test) { return std::string(1, test.param.letter); });

}  // namespace
}  // namespace orbidex::render::test
