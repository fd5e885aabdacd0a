/*
 * Keeps a page as a fixed grid of characters and provides the text shaping used to fill it. The
 * drawing methods build a whole string with the shaping functions and pass it to Put, directly or
 * through another method, so clipping at the page's edges happens in one place. Later writes
 * replace earlier ones cell by cell, which makes the order of calls matter. One character takes
 * one byte, so sizes count as columns.
 */
#include "siblings/zereruze/page.h"

#include <algorithm>

namespace orbidex::zereruze {

std::string Fit(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

std::string RightIn(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(text.size() - w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string CentreIn(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  const std::size_t left = (w - text.size()) / 2;
  std::string out(left, ' ');
  out += text;
  out.resize(w, ' ');
  return out;
}

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string Digits(int value, int width) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < static_cast<std::size_t>(width))
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  // The sign comes on top of the width: -5 in two digits gives -05.
  return value < 0 ? "-" + s : s;
}

std::string Number(int value, int width) { return RightIn(std::to_string(value), width); }

Page::Page() { lines_.fill(std::string(kPlannerLineWidth, ' ')); }

void Page::Put(int line, int column, std::string_view text) {
  if (line < 1 || line > kPlannerPageLines || column > kPlannerLineWidth) return;
  if (column < 1) {
    // Column -1 lies two cells left of the page, so the first two characters are dropped and the
    // rest starts at column 1.
    const auto skip = static_cast<std::size_t>(1 - column);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    column = 1;
  }
  std::string& target = lines_[static_cast<std::size_t>(line - 1)];
  const auto at = static_cast<std::size_t>(column - 1);
  // As many characters go in as come out, so the line keeps its full width, which later writes
  // count on.
  const std::size_t n = std::min(text.size(), target.size() - at);
  target.replace(at, n, text.substr(0, n));
}

void Page::Centre(int line, std::string_view text) {
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), kPlannerLineWidth));
  Put(line, (kPlannerLineWidth - n) / 2 + 1, text.substr(0, static_cast<std::size_t>(n)));
}

void Page::Right(int line, std::string_view text) {
  Put(line, 1, RightIn(text, kPlannerLineWidth));
}

void Page::TitleBox(int line, std::string_view title) {
  Put(line, 1,
      std::string(box::kTopLeft) + Repeat(box::kHorizontal, kPlannerLineWidth - 2) +
          std::string(box::kTopRight));
  Put(line + 1, 1,
      std::string(box::kVertical) + CentreIn(title, kPlannerLineWidth - 2) +
          std::string(box::kVertical));
  Put(line + 2, 1,
      std::string(box::kBottomLeft) + Repeat(box::kHorizontal, kPlannerLineWidth - 2) +
          std::string(box::kBottomRight));
}

void Page::TitleBox(int line, std::string_view left, std::string_view right) {
  TitleBox(line, "");
  constexpr int kInner = kPlannerLineWidth - 4;
  const std::string r = std::string(right.substr(0, kInner));
  // With nine characters on the right, the left text gets 46 - 9 - 1 = 36, and the pair ends at
  // column 48.
  const std::string l = Fit(left, kInner - static_cast<int>(r.size()) - 1);
  Put(line + 1, 3, l + " " + r);
}

void Page::Rule(int line, std::string_view caption) {
  std::string text = Repeat(box::kHorizontal, 1);
  if (!caption.empty()) {
    text += " ";
    text += caption;
    text += " ";
  }
  // A caption that fills the line leaves rest at zero or below; Repeat then adds nothing and Put
  // cuts the excess.
  const int rest = kPlannerLineWidth - static_cast<int>(text.size());
  text += Repeat(box::kHorizontal, rest);
  Put(line, 1, text);
}

std::string WritingDots(int fromColumn) {
  std::string dots;
  // The text ends at column 49 at the latest, so a box edge in column 50 survives.
  for (int c = std::max(1, fromColumn); c < kPlannerLineWidth; c += 2)
    dots += c + 1 < kPlannerLineWidth ? ". " : ".";
  return dots;
}

void Page::WritingLine(int line, int fromColumn) { Put(line, fromColumn, WritingDots(fromColumn)); }

void Page::Footer(std::string_view name, int pageNumber, std::string_view period) {
  const std::string number = std::to_string(pageNumber);
  Put(kPlannerPageLines, 1, Fit(name, 20));
  Put(kPlannerPageLines, (kPlannerLineWidth - static_cast<int>(number.size())) / 2 + 1, number);
  // Cut to its first 20 characters before aligning, since RightIn alone would keep the last 20.
  Put(kPlannerPageLines, 31, RightIn(std::string(period.substr(0, 20)), 20));
}

}  // namespace orbidex::zereruze
