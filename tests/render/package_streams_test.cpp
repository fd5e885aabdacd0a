// The package's own print jobs through the renderer and the program: each
// prints without a command the renderer does not know, pdfinfo sees the
// sides and their paper, and pdftoppm's rendering of a page is the PNG the
// program wrote for it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "fake_programs.h"
#include "headless.h"
#include "render/render_stream.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

using orbidex::test::ReadWholeHostFile;
using orbidex::test::RunHostTool;
using orbidex::test::TempDir;

const std::vector<std::string> kDocuments = {"CONTENTS.DOC", "WHAT.DOC",    "NEED.DOC",
                                             "HOW.DOC",      "MORE.DOC",    "HELP.DOC",
                                             "COST.DOC",     "LICENSE.DOC", "REGISTER.DOC"};

std::string Planner(char size) {
  std::string stream, error;
  const PlannerSize* s = PlannerSizeOf(size);
  EXPECT_TRUE(PlannerJobStream(size, PackageFile("SAMPLE.B07"),
                               PackageFile(std::string(s->softfont)), stream, error))
      << error;
  return stream;
}

std::string NatalChart() {
  std::string stream, error;
  EXPECT_TRUE(NatalChartStream(PackageFile("SAMPLE.NAT"), PackageFile("ZODIAC.07L"), stream, error))
      << error;
  return stream;
}

std::string Documentation() {
  std::vector<std::string> documents;
  for (const std::string& name : kDocuments) documents.push_back(PackageFile(name));
  return DocumentationStream(PackageFile("ZODIAC.07P"), documents);
}

// The questionnaire's sheet with readings shaped as the program writes them:
// the box to tick, the body and sign glyphs, wrapped text, the key box.
std::string Questionnaire() {
  std::array<std::vector<std::string>, 7> blocks;
  for (int c = 0; c < 7; ++c) {
    std::vector<std::string>& block = blocks[static_cast<std::size_t>(c)];
    for (int g = 0; g < 9; ++g) {
      std::string first = "[] (";
      first += static_cast<char>(g == 0 ? 168 : 169 + g);
      first += static_cast<char>(224 + (c + g) % 12);
      block.push_back(first + ") Reads people and places well, and keeps");
      block.push_back("   a calm head when others do not.");
    }
    block.resize(19, std::string(50, ' '));
    block.push_back("                \xda\xc4\xc4\xc4\xbf   SYMBOL KEY: \xe0\xe1\xe2");
    block.push_back("   total marks  \xb3   \xb3   TEST CASE " + std::to_string(c + 1));
    block.push_back("                \xc0\xc4\xc4\xc4\xd9");
    block.resize(36, std::string(50, ' '));
  }
  std::vector<std::string> front(37, std::string(50, ' '));
  front[1] = "    \xf7  Orbidex   Horoscopes for the Unbeliever";
  return QuestionnaireStream(PackageFile("ZODIAC.07L"), front, blocks);
}

// The documentation goes on from page to page at 84 lines a side (a text
// area of 3050 dots at 5.8/48 inch a line); a form feed starts a new side.
int DocumentationSides() {
  int sides = 0, lines = 0;
  bool inked = false;
  for (const std::string& name : kDocuments)
    for (char c : PackageFile(name)) {
      if (c == '\f') {
        ++sides;
        lines = 0;
        inked = false;
      } else if (c == '\n' && ++lines == 84) {
        ++sides;
        lines = 0;
        inked = false;
      } else if (c != '\r' && c != ' ' && c != '\n') {
        inked = true;
      }
    }
  return sides + (inked ? 1 : 0);
}

struct JobCase {
  const char* name;
  std::string (*stream)();
  int sides;
  const char* paper;  // as pdfinfo gives it
};

const JobCase kJobs[] = {
    {"SamplePlanner", [] { return Planner('B'); }, 40, "792 x 612 pts (letter)"},
    {"PocketPlanner", [] { return Planner('P'); }, 40, "612 x 792 pts (letter)"},
    {"WalletPlanner", [] { return Planner('W'); }, 40, "612 x 792 pts (letter)"},
    {"NatalChart", NatalChart, 2, "792 x 612 pts (letter)"},
    {"Questionnaire", Questionnaire, 2, "792 x 612 pts (letter)"},
    {"Documentation", Documentation, 0, "612 x 792 pts (letter)"},
};

class PackageJob : public ::testing::TestWithParam<JobCase> {};

TEST_P(PackageJob, PrintsWithoutUnknownCommandsOnLetterPaper) {
  const JobCase& job = GetParam();
  const int sides = job.sides ? job.sides : DocumentationSides();
  TempDir dir;
  dir.Write("JOB.PRN", job.stream());
  const ProgramRun run = Tivorepa({"JOB.PRN"}, dir.str());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "JOB.PDF: " + std::to_string(sides) + " pages\n");
  ASSERT_TRUE(dir.Exists("JOB.PDF"));
  std::string info;
  ASSERT_EQ(RunHostTool("pdfinfo", {"JOB.PDF"}, dir.str(), info), 0) << info;
  EXPECT_NE(info.find("Pages:           " + std::to_string(sides) + "\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find(std::string("Page size:       ") + job.paper), std::string::npos) << info;
}

INSTANTIATE_TEST_SUITE_P(Render, PackageJob, ::testing::ValuesIn(kJobs),
                         [](const auto& test) { return std::string(test.param.name); });

// pdftoppm -mono writes a PBM: "P4", width, height, rows of bits, 1 black.
std::vector<std::uint8_t> ReadPbm(const std::string& path, int& width, int& height) {
  const std::string bytes = ReadWholeHostFile(path);
  int headerLength = 0;
  if (std::sscanf(bytes.c_str(), "P4 %d %d%n", &width, &height, &headerLength) != 2) return {};
  const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
  // One blank ends the header.
  const std::size_t start = static_cast<std::size_t>(headerLength) + 1;
  std::vector<std::uint8_t> grey;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at =
          start + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8);
      const bool black =
          at < bytes.size() && (static_cast<unsigned char>(bytes[at]) >> (7 - x % 8)) & 1;
      grey.push_back(black ? 0 : 255);
    }
  return grey;
}

TEST(Render, PdftoppmOfAPageIsThePngOfIt) {
  TempDir dir;
  dir.Write("LPT1.PRN", Planner('B'));
  const ProgramRun run = Tivorepa({"--png", "SIDE"}, dir.str());
  ASSERT_EQ(run.status, 0) << run.output;
  std::string output;
  // Sheet 1, side A, with the fold line, and sheet 1, side B.
  for (const auto& [page, png] : {std::pair{"1", "SIDE-01.png"}, std::pair{"21", "SIDE-21.png"}}) {
    ASSERT_EQ(
        RunHostTool("pdftoppm", {"-r", "300", "-mono", "-f", page, "-l", page, "LPT1.PDF", "PAGE"},
                    dir.str(), output),
        0)
        << output;
    int pw = 0, ph = 0, bw = 0, bh = 0;
    const auto ours = ReadPng((dir.path() / png).string(), pw, ph);
    const std::string pbm = std::string("PAGE-") + (page[1] ? "" : "0") + page + ".pbm";
    const auto theirs = ReadPbm((dir.path() / pbm).string(), bw, bh);
    ASSERT_EQ(pw, 3300);
    ASSERT_EQ(ph, 2550);
    ASSERT_EQ(bw, pw);
    ASSERT_EQ(bh, ph);
    int differ = 0, ink = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      differ += (ours[i] < 128) != (theirs[i] < 128);
      ink += ours[i] < 128;
    }
    EXPECT_GT(ink, 10000);
    EXPECT_EQ(differ, 0) << "page " << page;
  }
}

}  // namespace
}  // namespace orbidex::render::test
