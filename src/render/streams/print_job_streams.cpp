/*
 * Builds each print job as one string of printer bytes: the softfont download first, then the
 * set-up, then text lines ended by CR LF, with commands that move to the left or right half of the
 * sheet. Pages are sent in the order in which they lie on the printed sides, not in the order they
 * are read. The planner and natal chart builders check their input's size before they index into
 * it.
 */
#include "render/streams/print_job_streams.h"

#include "astro/natal_file/natal_file.h"

namespace orbidex::render {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kFormFeed = 12;

// The chart and the questionnaire stand where the booklet's pages would.
constexpr std::string_view kLeftHalf = kBookletSize.leftPage;
constexpr std::string_view kRightHalf = kBookletSize.rightPage;

// The lines of a text file, CR LF or LF ended.
std::vector<std::string_view> TextLines(std::string_view text) {
  // The lines are views into the text, which must outlive them. A line end at the very end of the
  // text adds no empty line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Must come before the removal below: npos + 1 is 0, so nothing would be removed and the loop
    // would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void SendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) (out += line) += kCrLf;
}

}  // namespace

bool PlannerJobStream(char sizeLetter, std::string_view planner, std::string_view font,
                      std::string& stream, std::string& error) {
  if (planner.size() != kPlannerFileBytes) {
    error = "a planner file holds " + std::to_string(kPlannerFileBytes) + " bytes, not " +
            std::to_string(planner.size());
    return false;
  }
  // Null for a letter that is no planner size; each printer command below is then left out, while
  // lines and form feeds are still sent.
  const PlannerSize* size = PlannerSizeOf(sizeLetter);
  stream.clear();
  if (size) ((stream += SoftfontDownload(font)) += size->pageSetUp) += kSelectSoftfont;
  const auto sendPage = [&](int page) {
    for (int line = 1; line <= kPlannerPageLines; ++line) {
      const auto record = static_cast<std::size_t>((page - 1) * kPlannerPageLines + line - 1);
      (stream += planner.substr(record * kPlannerRecordBytes, kPlannerLineWidth)) += kCrLf;
    }
  };
  for (int side = kSideA; side <= kSideB; ++side)
    for (int sheet = 1; sheet <= kPlannerSheets; ++sheet) {
      const SheetPages pages = PagesOnSheet(side, sheet);
      if (size) stream += size->leftPage;
      sendPage(pages.left);
      if (size) stream += size->rightPage;
      sendPage(pages.right);
      // Sent once in the job, before the form feed, so that it prints on the first sheet's side A.
      if (size && side == kSideA && sheet == 1) stream += size->foldLine;
      stream += kFormFeed;
    }
  return true;
}

bool NatalChartStream(std::string_view natal, std::string_view font, std::string& stream,
                      std::string& error) {
  const std::vector<std::string_view> lines = TextLines(natal);
  // A longer file passes, and its extra lines are not used.
  if (lines.size() < static_cast<std::size_t>(astro::kNatalFileLines)) {
    error = "a natal file holds " + std::to_string(astro::kNatalFileLines) + " lines, not " +
            std::to_string(lines.size());
    return false;
  }
  // The chart pages, counted from 1.
  const auto page = [&](int number, bool lastBare) {
    // File lines count from 1, hence the n - 1 below. With lastBare the page's last line goes out
    // without CR LF.
    const int first = astro::kNatalChartLine + (number - 1) * astro::kChartPageLines;
    for (int n = first; n < first + astro::kChartPageLines; ++n) {
      stream += lines[static_cast<std::size_t>(n - 1)];
      if (!lastBare || n < first + astro::kChartPageLines - 1) stream += kCrLf;
    }
  };
  stream = SoftfontDownload(font);
  stream += ChartSetUp();
  // Page 1 starts wherever the set-up leaves the cursor, and page 2 shares its side in the left
  // half. Page 3 has the second side to itself.
  page(1, true);
  stream += kLeftHalf;
  page(2, true);
  stream += kFormFeed;
  stream += kLeftHalf;
  page(3, false);
  stream += kFormFeed;
  return true;
}

std::string DocumentationStream(std::string_view font, const std::vector<std::string>& documents) {
  std::string stream = SoftfontDownload(font);
  stream += DocumentSetUpText();
  // Nothing is put between the documents or after the last one, so a form feed has to come from
  // their own bytes.
  for (const std::string& document : documents) stream += document;
  return stream;
}

std::string QuestionnaireStream(std::string_view font, const std::vector<std::string>& frontText,
                                const std::array<std::vector<std::string>, 7>& blocks) {
  const auto block = [&blocks](int testCase) {
    return blocks[static_cast<std::size_t>(testCase - 1)];
  };
  std::string stream = SoftfontDownload(font);
  (stream += QuestionnaireSetUp()) += kCrLf;
  // This empty line stands before 72 lines of blocks, while the front text's half has 37 + 36
  // lines and none, so each half comes to 73.
  stream += kCrLf;
  // Blocks 6 and 7 share the first side with the front text and block 1. Blocks 2 to 5 fill the
  // second side, so the folded sheet reads from the front text through block 7.
  SendLines(stream, block(6));
  SendLines(stream, block(7));
  (stream += kRightHalf) += kCrLf;
  SendLines(stream, frontText);
  SendLines(stream, block(1));
  stream += kFormFeed;
  (stream += kLeftHalf) += kCrLf;
  stream += kCrLf;
  SendLines(stream, block(2));
  SendLines(stream, block(3));
  (stream += kRightHalf) += kCrLf;
  stream += kCrLf;
  SendLines(stream, block(4));
  SendLines(stream, block(5));
  stream += kFormFeed;
  return stream;
}

}  // namespace orbidex::render
