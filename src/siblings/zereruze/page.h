// One planner page: its lines of exactly the planner file's width, in the
// codes every planner softfont carries, and the small text tools the page
// builders share.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "print_layout/glyph_codes.h"
#include "print_layout/planner_shape.h"

namespace orbidex::zereruze {

// Pads with blanks or cuts to exactly width characters.
std::string Fit(std::string_view text, int width);
// Right-aligned in width characters (cut on the left when longer).
std::string RightIn(std::string_view text, int width);
// Centred in width characters; the odd blank goes to the right.
std::string CentreIn(std::string_view text, int width);
std::string Repeat(std::string_view piece, int count);
// Decimal, zero-padded to width digits ("07").
std::string Digits(int value, int width);
// Decimal, blank-padded on the left to width.
std::string Number(int value, int width);

// Lines to write on are every other line: 5.3 mm apart on a booklet page,
// at the line spacing of its page set-up (print_layout/print_set_ups.h).
inline constexpr int kWritingLineSpacing = 2;

// The dots of a line to write on from a column to the page's edge.
std::string WritingDots(int fromColumn);

class Page {
 public:
  Page();

  // Writes text from a column (1-based) of a line (1-based); what passes
  // column 50 is cut, lines outside the page are ignored.
  void Put(int line, int column, std::string_view text);
  void Centre(int line, std::string_view text);
  void Right(int line, std::string_view text);
  // A three-line box across the page with the title centred in it.
  void TitleBox(int line, std::string_view title);
  // A box with a left and a right text in it.
  void TitleBox(int line, std::string_view left, std::string_view right);
  // A rule of "─" across the page with a caption at its start.
  void Rule(int line, std::string_view caption = {});
  // A line of dots for writing on.
  void WritingLine(int line, int fromColumn = 2);
  // The foot line: the person's name, the page number, the period.
  void Footer(std::string_view name, int pageNumber, std::string_view period);

  const std::string& Line(int line) const { return lines_[static_cast<std::size_t>(line - 1)]; }

 private:
  std::array<std::string, kPlannerPageLines> lines_;
};

// Box and rule pieces in code page 437.
namespace box {
inline constexpr std::string_view kHorizontal = "─"_cp;
inline constexpr std::string_view kVertical = "│"_cp;
inline constexpr std::string_view kTopLeft = "┌"_cp;
inline constexpr std::string_view kTopRight = "┐"_cp;
inline constexpr std::string_view kBottomLeft = "└"_cp;
inline constexpr std::string_view kBottomRight = "┘"_cp;
inline constexpr std::string_view kTeeDown = "┬"_cp;
inline constexpr std::string_view kTeeUp = "┴"_cp;
inline constexpr std::string_view kTeeRight = "├"_cp;
inline constexpr std::string_view kTeeLeft = "┤"_cp;
inline constexpr std::string_view kCross = "┼"_cp;
inline constexpr std::string_view kDoubleHorizontal = "═"_cp;
inline constexpr std::string_view kDoubleVertical = "║"_cp;
inline constexpr std::string_view kDoubleTopLeft = "╔"_cp;
inline constexpr std::string_view kDoubleTopRight = "╗"_cp;
inline constexpr std::string_view kDoubleBottomLeft = "╚"_cp;
inline constexpr std::string_view kDoubleBottomRight = "╝"_cp;
}  // namespace box

}  // namespace orbidex::zereruze
