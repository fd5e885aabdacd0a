// The byte streams the shell's print jobs send to the printer, built from the
// package's files: the softfont download, one copy of a planner job (side A
// of every sheet, then side B), the natal chart, the documentation set and
// the questionnaire's sheet. The build renders the sample planner's stream
// to SAMPLE.PDF with them; the renderer's tests print them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::render {

inline constexpr int kPlannerSheets = 20;
inline constexpr int kPageLines = 74;
inline constexpr std::size_t kPlannerRecord = 52;
inline constexpr std::size_t kPlannerBytes = 80 * kPageLines * kPlannerRecord;

struct PlannerSize {
  char letter;
  std::string_view softfont;
  std::string_view setUp;
  std::string_view leftPage;
  std::string_view rightPage;
  std::string_view foldLine;
};

// The booklet, pocket and wallet set-ups; nullptr for any other letter,
// whose pages go out as bare lines.
const PlannerSize* PlannerSizeOf(char letter);

// Pages of sheet q (1 to 20) on side 1 (A) or 2 (B): left, right.
int LeftPageOf(int side, int sheet);
int RightPageOf(int side, int sheet);

// ESC "E", ESC "*c0F", ESC "*c1D", the font file, ESC "*c5F".
std::string SoftfontDownload(std::string_view fontFile);

// One copy, sides A and B, all sheets, after the download of the size's
// font (font may be empty for a size without one). False when the planner
// file is not 80 pages of 74 records.
bool PlannerJobStream(char sizeLetter, std::string_view planner, std::string_view font,
                      std::string& stream, std::string& error);

// The natal chart's sheet from the natal file's text; false when it holds
// fewer than 270 lines.
bool NatalChartStream(std::string_view natal, std::string_view font, std::string& stream,
                      std::string& error);

// The documentation set, each file's bytes as they are, in the given order.
std::string DocumentationStream(std::string_view font, const std::vector<std::string>& documents);

// The questionnaire's sheet from its front text (37 lines) and the blocks
// of test cases 1 to 7 (36 lines each), every line sent with CR LF.
std::string QuestionnaireStream(std::string_view font, const std::vector<std::string>& frontText,
                                const std::array<std::vector<std::string>, 7>& blocks);

}  // namespace orbidex::render
