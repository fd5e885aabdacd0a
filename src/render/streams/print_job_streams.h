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

#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"

namespace orbidex::render {

// One copy, sides A and B, all sheets, after the download of the size's
// font (font may be empty for a size without one); a letter that is no
// planner size sends bare lines. False when the planner file is not 80
// pages of 74 records.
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
