#include "render/streams/print_job_streams.h"

namespace orbidex::render {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kFormFeed = 12;

// ESC is written "\033": an octal escape ends after three digits.
constexpr std::array<PlannerSize, 3> kSizes = {{
    {'B', "ZODIAC.07L",
     "\033&l1o6d1e5.01C"
     "\033(1X",
     "\033&a0c0r5L", "\033&a0c0r77L",
     "\033*p1580x18Y"
     "\033*c1a2310b0P"},
    {'P', "ZODIAC.05P",
     "\033&l0o6d3e3.692C"
     "\033(1X",
     "\033&a0c0r21L", "\033&a0c0r82L",
     "\033*p1224x18Y"
     "\033*c1a1710b0P"},
    {'W', "ZODIAC.04P",
     "\033&l0o6d3e3.2C"
     "\033(1X",
     "\033&a0c0r21L", "\033&a0c0r82L",
     "\033*p1224x18Y"
     "\033*c1a1470b0P"},
}};
// The natal chart and the questionnaire use the booklet's set-up, one
// starting in the right half of the sheet, the other in the left.
constexpr std::string_view kChartSetUp = "\033&l1o6d1e5.01C\033(1X\033&a0c0r77L";
constexpr std::string_view kQuestionnaireSetUp = "\033&l1o6d1e5.01C\033(1X\033&a0c0r5L";
constexpr std::string_view kLeftHalf = "\033&a0c0r5L";
constexpr std::string_view kRightHalf = "\033&a0c0r77L";
constexpr std::string_view kDocumentSetUp =
    "\033&l0o2e5.8C"
    "\033(1X"
    "\033&a0c0r15L";

// The lines of a text file, CR LF or LF ended.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void SendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) (out += line) += kCrLf;
}

}  // namespace

const PlannerSize* PlannerSizeOf(char letter) {
  for (const PlannerSize& size : kSizes)
    if (size.letter == letter) return &size;
  return nullptr;
}

int LeftPageOf(int side, int sheet) { return side == 1 ? 82 - 2 * sheet : 2 * sheet; }
int RightPageOf(int side, int sheet) { return side == 1 ? 2 * sheet - 1 : 81 - 2 * sheet; }

std::string SoftfontDownload(std::string_view fontFile) {
  std::string out = "\033E\033*c0F\033*c1D";
  (out += fontFile) += "\033*c5F";
  return out;
}

bool PlannerJobStream(char sizeLetter, std::string_view planner, std::string_view font,
                      std::string& stream, std::string& error) {
  if (planner.size() != kPlannerBytes) {
    error = "a planner file holds " + std::to_string(kPlannerBytes) + " bytes, not " +
            std::to_string(planner.size());
    return false;
  }
  const PlannerSize* size = PlannerSizeOf(sizeLetter);
  stream.clear();
  if (size) (stream += SoftfontDownload(font)) += size->setUp;
  const auto sendPage = [&](int page) {
    for (int line = 1; line <= kPageLines; ++line) {
      const std::size_t record = static_cast<std::size_t>((page - 1) * kPageLines + line - 1);
      (stream += planner.substr(record * kPlannerRecord, 50)) += kCrLf;
    }
  };
  for (int side = 1; side <= 2; ++side)
    for (int sheet = 1; sheet <= kPlannerSheets; ++sheet) {
      if (size) stream += size->leftPage;
      sendPage(LeftPageOf(side, sheet));
      if (size) stream += size->rightPage;
      sendPage(RightPageOf(side, sheet));
      if (size && side == 1 && sheet == 1) stream += size->foldLine;
      stream += kFormFeed;
    }
  return true;
}

bool NatalChartStream(std::string_view natal, std::string_view font, std::string& stream,
                      std::string& error) {
  const std::vector<std::string_view> lines = TextLines(natal);
  if (lines.size() < 270) {
    error = "a natal file holds 270 lines, not " + std::to_string(lines.size());
    return false;
  }
  // Lines 49 to 122, 123 to 196 and 197 to 270, counted from 1.
  const auto half = [&](int first, bool lastBare) {
    for (int n = first; n < first + kPageLines; ++n) {
      stream += lines[static_cast<std::size_t>(n - 1)];
      if (!lastBare || n < first + kPageLines - 1) stream += kCrLf;
    }
  };
  stream = SoftfontDownload(font);
  stream += kChartSetUp;
  half(49, true);
  stream += kLeftHalf;
  half(123, true);
  stream += kFormFeed;
  stream += kLeftHalf;
  half(197, false);
  stream += kFormFeed;
  return true;
}

std::string DocumentationStream(std::string_view font, const std::vector<std::string>& documents) {
  std::string stream = SoftfontDownload(font);
  stream += kDocumentSetUp;
  for (const std::string& document : documents) stream += document;
  return stream;
}

std::string QuestionnaireStream(std::string_view font, const std::vector<std::string>& frontText,
                                const std::array<std::vector<std::string>, 7>& blocks) {
  const auto block = [&blocks](int testCase) {
    return blocks[static_cast<std::size_t>(testCase - 1)];
  };
  std::string stream = SoftfontDownload(font);
  (stream += kQuestionnaireSetUp) += kCrLf;
  stream += kCrLf;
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
