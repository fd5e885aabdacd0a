// Where a stream's print jobs begin: at the reset of each softfont download,
// and nowhere else.
#include <gtest/gtest.h>

#include "render/print_jobs.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

const std::string kJob = TestFontDownload(0) + "A\f";
const std::string kOtherJob = TestFontDownload(1) + "\033&l1o6d1e5.01CAA\f";

struct JobsCase {
  const char* name;
  std::string stream;
  std::vector<std::size_t> begins;
};

const JobsCase kJobs[] = {
    {"OneJob", kJob, {0}},
    {"TwoJobs", kJob + kOtherJob, {0, kJob.size()}},
    {"ThreeJobs", kJob + kOtherJob + kJob, {0, kJob.size(), kJob.size() + kOtherJob.size()}},
    // Planners of one batch: a reset and a page set-up, the font kept.
    {"ResetsBetweenPagesOfOneJob", kJob + "\033E\033(1X\033&l0oA\f\033EA\f", {0}},
    {"TheFirstOfSeveralResets", kJob + "\033E\033E" + kOtherJob, {0, kJob.size()}},
    // A font header with no reset before it adds a font to the job.
    {"DownloadWithoutAReset", kJob + kOtherJob.substr(2), {0}},
    {"TextBeforeTheFirstReset", "stray text\r\n" + kJob + kJob, {0, 12 + kJob.size()}},
    {"NoDownloadAtAll", "\033EA\f\033EA\f", {0}},
    {"Empty", "", {0}},
};

class PrintJobs : public ::testing::TestWithParam<JobsCase> {};

TEST_P(PrintJobs, BeginAtEachDownloadsReset) {
  const JobsCase& c = GetParam();
  const std::vector<PrintJob> jobs = PrintJobsOf(c.stream);
  std::vector<std::size_t> begins;
  for (const PrintJob& job : jobs) begins.push_back(job.begin);
  EXPECT_EQ(begins, c.begins);
  // The jobs cover the stream, each up to where the next begins.
  for (std::size_t j = 0; j + 1 < jobs.size(); ++j) EXPECT_EQ(jobs[j].end, jobs[j + 1].begin);
  EXPECT_EQ(jobs.back().end, c.stream.size());
}

INSTANTIATE_TEST_SUITE_P(Render, PrintJobs, ::testing::ValuesIn(kJobs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orbidex::render::test
