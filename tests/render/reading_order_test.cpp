// A planner's pages in the order a reader turns them: cut from the printed
// sides at the fold, each whole on paper of its own size, page 1 to page 80,
// from a print stream or straight from the planner file.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_programs.h"
#include "headless.h"
#include "render/reading_order.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

using orbidex::test::RunHostTool;
using orbidex::test::TempDir;

struct SizeCase {
  char letter;
  int width, height;  // of a page, in dots
  int foldDots;       // the fold line's, which lies on no page
  const char* paper;  // a page's as pdfinfo gives it
};

const SizeCase kSizes[] = {
    {'B', 1650, 2550, 2310, "396 x 612 pts"},
    {'P', 1275, 2046, 1710, "306 x 491.04 pts"},
    {'W', 1275, 1806, 1470, "306 x 433.44 pts"},
};

std::string Font(char letter) { return PackageFile(std::string(PlannerSizeOf(letter)->softfont)); }

std::string JobStream(char letter, const std::string& planner) {
  std::string stream, error;
  EXPECT_TRUE(PlannerJobStream(letter, planner, Font(letter), stream, error)) << error;
  return stream;
}

// Page p carries p letters H, a blank between two, from its tenth line on:
// its ink tells its number.
std::string NumberedPlanner() {
  std::string planner;
  for (int page = 1; page <= kPlannerPages; ++page)
    for (int line = 1; line <= kPlannerPageLines; ++line) {
      std::string text(kPlannerLineWidth, ' ');
      const int first = (line - 10) * kPlannerLineWidth / 2;
      for (int n = first; line >= 10 && n < page && n < first + kPlannerLineWidth / 2; ++n)
        text[static_cast<std::size_t>(2 * (n - first))] = 'H';
      (planner += text) += "\r\n";
    }
  return planner;
}

int DotsOfOneH(char letter) {
  const PlannerSize& size = *PlannerSizeOf(letter);
  const PrintedStream printed =
      Print(SoftfontDownload(Font(letter)) + std::string(size.pageSetUp) +
            std::string(kSelectSoftfont) + std::string(size.leftPage) + "H\f");
  EXPECT_EQ(printed.sides.size(), 1u);
  return printed.sides.empty() ? 0 : DotsOf(printed.sides[0]);
}

class ReadingOrder : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ReadingOrder, PagesComeOneToEightyWholeAtTheirSize) {
  const SizeCase& c = GetParam();
  const std::string stream = JobStream(c.letter, NumberedPlanner());
  std::vector<PageImage> pages;
  RenderProblems problems;
  std::string error;
  ASSERT_TRUE(ReadingPages(stream, pages, problems, error)) << error;
  EXPECT_TRUE(problems.kinds.empty()) << ProblemLines(problems).front();
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(kPlannerPages));
  const int h = DotsOfOneH(c.letter);
  ASSERT_GT(h, 0);
  int pageDots = 0;
  for (int p = 1; p <= kPlannerPages; ++p) {
    const PageImage& page = pages[static_cast<std::size_t>(p - 1)];
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
    EXPECT_FALSE(page.landscape);
    EXPECT_EQ(DotsOf(page), p * h) << "page " << p;
    pageDots += DotsOf(page);
  }
  // Nothing lost and nothing twice: the sides' ink is the pages' and the
  // fold line's.
  int sideDots = 0;
  for (const PageImage& side : Print(stream).sides) sideDots += DotsOf(side);
  EXPECT_EQ(sideDots, pageDots + c.foldDots);
}

// Ink the printer puts below a pocket page, where the sheet is cut, is
// named, and the pages keep their own.
TEST(ReadingOrderOfPocket, NamesInkOffThePages) {
  std::string stream = JobStream('P', NumberedPlanner());
  const std::string_view setUp = PlannerSizeOf('P')->pageSetUp;
  stream.insert(stream.find(setUp) + setUp.size(), "\033*p300x2500Y\033*c20a20b0P");
  std::vector<PageImage> pages;
  RenderProblems problems;
  std::string error;
  ASSERT_TRUE(ReadingPages(stream, pages, problems, error)) << error;
  ASSERT_EQ(problems.kinds.size(), 1u);
  EXPECT_NE(problems.kinds[0].what.find("ink off the pocket pages"), std::string::npos)
      << problems.kinds[0].what;
  const int h = DotsOfOneH('P');
  // Side A of sheet 1 carries pages 80 and 1.
  EXPECT_EQ(DotsOf(pages[0]), h);
  EXPECT_EQ(DotsOf(pages[79]), 80 * h);
}

std::string PageFile(const std::string& prefix, int page) {
  return prefix + (page < 10 ? "-0" : "-") + std::to_string(page) + ".png";
}

// The sample planner as the size's planner file and as its print stream:
// 80 pages at the size's paper, the same from both, each page's ink well
// inside its edges.
TEST_P(ReadingOrder, SamplePlannerReadsOnScreenFromFileAndStream) {
  const SizeCase& c = GetParam();
  const std::string name = std::string("SAMPLE.") + c.letter + "07";
  TempDir dir;
  dir.Write(name, PackageFile("SAMPLE.B07"));
  dir.Write("JOB.PRN", JobStream(c.letter, PackageFile("SAMPLE.B07")));
  const ProgramRun fromFile = Tivorepa({"--png", "PAGE", name}, dir.str());
  ASSERT_EQ(fromFile.status, 0) << fromFile.output;
  EXPECT_EQ(fromFile.output, name + ".PDF: 80 pages; PAGE-01.png to PAGE-80.png\n");
  const ProgramRun fromStream = Tivorepa({"--reading-order", "--png", "JOB", "JOB.PRN"}, dir.str());
  ASSERT_EQ(fromStream.status, 0) << fromStream.output;
  EXPECT_EQ(fromStream.output, "JOB.PDF: 80 pages; JOB-01.png to JOB-80.png\n");
  std::string info;
  ASSERT_EQ(RunHostTool("pdfinfo", {"-f", "1", "-l", "80", name + ".PDF"}, dir.str(), info), 0)
      << info;
  EXPECT_NE(info.find("Pages:           80\n"), std::string::npos) << info;
  for (int p = 1; p <= kPlannerPages; ++p) {
    const std::string paper = "Page " + std::string(p < 10 ? "   " : "  ") + std::to_string(p) +
                              " size:  " + c.paper + "\n";
    EXPECT_NE(info.find(paper), std::string::npos) << paper << info;
    EXPECT_EQ(dir.Read(PageFile("PAGE", p)), dir.Read(PageFile("JOB", p))) << "page " << p;
    int width = 0, height = 0;
    const auto grey = ReadPng((dir.path() / PageFile("PAGE", p)).string(), width, height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    int left = width, right = -1, top = height, bottom = -1;
    for (std::size_t i = 0; i < grey.size(); ++i)
      if (grey[i] < 128) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(right, left) << "page " << p << " is blank";
    // A tenth of an inch at least from every edge, the fold included.
    EXPECT_GE(left, 30) << "page " << p;
    EXPECT_GE(top, 30) << "page " << p;
    EXPECT_LT(right, width - 30) << "page " << p;
    EXPECT_LT(bottom, height - 30) << "page " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Render, ReadingOrder, ::testing::ValuesIn(kSizes),
                         [](const auto& test) { return std::string(1, test.param.letter); });

// Streams and files that are no single planner job, and the orders asked
// for beside the default.
struct OrderCase {
  const char* name;
  const char* input;
  std::string (*bytes)();
  std::vector<std::string> arguments;
  int status;
  const char* says;
  const char* pdf;  // the PDF it leaves, or ""
};

std::string SamplePlanner() { return PackageFile("SAMPLE.B07"); }
std::string BookletJob() { return JobStream('B', SamplePlanner()); }
std::string OneSide() { return TestFontDownload(0) + "A\f"; }
// Side A of every sheet, and no side B.
std::string HalfABookletJob() {
  const std::string job = BookletJob();
  // Form feeds in the softfont's bytes are data; the sides end after it.
  std::size_t end = job.find(kBookletSize.pageSetUp);
  for (int side = 0; side < kPlannerSheets; ++side) end = job.find('\f', end) + 1;
  return job.substr(0, end);
}

const OrderCase kOrders[] = {
    {"PrintedOrderOfAPlannerFile",
     "SAMPLE.B07",
     SamplePlanner,
     {"--printed-order", "SAMPLE.B07"},
     0,
     "SAMPLE.B07.PDF: 40 pages",
     "SAMPLE.B07.PDF"},
    {"DuplexOfAPlannerFile",
     "SAMPLE.P07",
     SamplePlanner,
     {"--duplex", "SAMPLE.P07"},
     0,
     "two-sided-long-edge",
     "SAMPLE.P07.PDF"},
    {"LowerCaseName",
     "smith.w07",
     SamplePlanner,
     {"smith.w07"},
     0,
     "smith.w07.pdf: 80 pages",
     "smith.w07.pdf"},
    {"PlannerFileNamedWithoutASize",
     "SAMPLE.X07",
     SamplePlanner,
     {"SAMPLE.X07"},
     2,
     "SAMPLE.X07: a planner file's name gives its size",
     ""},
    {"PlannerFileOnStandardInput",
     "SAMPLE.B07",
     SamplePlanner,
     {"-o", "OUT.PDF", "-"},
     2,
     "a planner file's name gives its size",
     ""},
    {"ReadingOrderIsNoDuplex",
     "LPT1.PRN",
     BookletJob,
     {"--reading-order", "--duplex"},
     2,
     "--reading-order goes with neither",
     ""},
    {"NoPlannerJob", "LPT1.PRN", OneSide, {"--reading-order"}, 2, "sets up no planner size", ""},
    {"TwoJobsAskWhichOne",
     "LPT1.PRN",
     [] { return BookletJob() + BookletJob(); },
     {"--reading-order"},
     2,
     "the stream holds 2 print jobs; --job N picks the planner to read",
     ""},
    {"JobPicksThePlanner",
     "LPT1.PRN",
     [] { return BookletJob() + JobStream('P', SamplePlanner()); },
     {"--reading-order", "--job", "2"},
     0,
     "LPT1.PDF: 80 pages",
     "LPT1.PDF"},
    {"NoSuchJobToRead",
     "LPT1.PRN",
     BookletJob,
     {"--reading-order", "--job", "2"},
     2,
     "there is no job 2: the stream holds 1 print job",
     ""},
    {"TwoCopiesInOneJob",
     "LPT1.PRN",
     [] {
       // The second copy without its own download, as a batch keeps the font.
       const std::string job = BookletJob();
       return job + job.substr(job.find(kBookletSize.pageSetUp));
     },
     {"--reading-order"},
     2,
     "prints more than 40 sides",
     ""},
    {"SideAAlone", "LPT1.PRN", HalfABookletJob, {"--reading-order"}, 2, "prints 20 sides", ""},
    {"TwoSizes",
     "LPT1.PRN",
     [] {
       const std::string pocket = JobStream('P', SamplePlanner());
       return BookletJob() + pocket.substr(pocket.find(PlannerSizeOf('P')->pageSetUp));
     },
     {"--reading-order"},
     2,
     "sets up both booklet and pocket pages",
     ""},
};

class Orders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Orders, ReadWriteAndSay) {
  const OrderCase& c = GetParam();
  TempDir dir;
  dir.Write(c.input, c.bytes());
  // The input file is standard input as well, for "-".
  std::vector<std::string> arguments{"-c", std::string("exec \"$0\" \"$@\" < ") + c.input,
                                     kProgram};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  std::string output;
  const int status = RunHostTool("sh", arguments, dir.str(), output);
  EXPECT_EQ(status, c.status) << output;
  EXPECT_NE(output.find(c.says), std::string::npos) << output;
  ExpectFilesLeft(dir.path(), c.input, c.pdf);
}

INSTANTIATE_TEST_SUITE_P(Render, Orders, ::testing::ValuesIn(kOrders),
                         [](const auto& test) { return std::string(test.param.name); });

// The softfonts come from the directory tivorepa lies in, through a link to
// it too, and not from where it is run: a copy of it without the fonts
// beside it finds none, though the current directory holds them.
TEST(ReadingOrderOfAPlannerFile, TakesTheSoftfontBesideTivorepa) {
  TempDir work, elsewhere;
  work.Write("SAMPLE.B07", SamplePlanner());
  work.Write("ZODIAC.07L", Font('B'));
  const std::filesystem::path copy = elsewhere.path() / "tivorepa";
  std::filesystem::copy_file(kProgram, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const ProgramRun copied = Tivorepa({"SAMPLE.B07"}, work.str(), copy.string());
  EXPECT_EQ(copied.status, 2) << copied.output;
  EXPECT_NE(copied.output.find("cannot read the booklet softfont " +
                               (elsewhere.path() / "ZODIAC.07L").string()),
            std::string::npos)
      << copied.output;
  EXPECT_FALSE(work.Exists("SAMPLE.B07.PDF"));

  const std::filesystem::path link = elsewhere.path() / "linked";
  std::filesystem::create_symlink(kProgram, link);
  const ProgramRun linked = Tivorepa({"SAMPLE.B07"}, work.str(), link.string());
  EXPECT_EQ(linked.status, 0) << linked.output;
  EXPECT_TRUE(work.Exists("SAMPLE.B07.PDF"));
}

// Installed, tivorepa lies in bin/ and the softfonts in share/orbidex/.
TEST(ReadingOrderOfAPlannerFile, TakesTheInstalledSoftfontsFromShareOrbidex) {
  TempDir work, prefix;
  work.Write("SAMPLE.B07", SamplePlanner());
  std::filesystem::create_directories(prefix.path() / "bin");
  std::filesystem::create_directories(prefix.path() / "share/orbidex");
  prefix.Write("share/orbidex/ZODIAC.07L", Font('B'));
  const std::filesystem::path installed = prefix.path() / "bin/tivorepa";
  std::filesystem::copy_file(kProgram, installed);
  std::filesystem::permissions(installed, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const ProgramRun run = Tivorepa({"SAMPLE.B07"}, work.str(), installed.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(work.Exists("SAMPLE.B07.PDF"));
}

}  // namespace
}  // namespace orbidex::render::test
