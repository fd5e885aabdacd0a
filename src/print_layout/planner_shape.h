// The planner file's shape and how its pages lie on the printed sheets.
// The planner builder writes this shape, the archives recognise a planner
// by its size, and the print job and the streams read it back page by page.
#pragma once

#include <cstddef>
#include <string>

namespace orbidex {

inline constexpr int kPlannerPages = 80;
inline constexpr int kPlannerPageLines = 74;
// Each line is a record of 50 characters of page text and CR LF.
inline constexpr int kPlannerLineWidth = 50;
inline constexpr int kPlannerRecordBytes = kPlannerLineWidth + 2;
inline constexpr std::size_t kPlannerFileBytes =
    static_cast<std::size_t>(kPlannerPages) * kPlannerPageLines * kPlannerRecordBytes;

// The file size as the archivers' listings write it: "307840", and with
// the thousands grouped, "307,840".
std::string PlannerFileSizeText();
std::string PlannerFileSizeGrouped();

// The booklet is folded from 20 sheets printed on both sides, two pages on
// each side. Side A is printed first, side B after the paper is turned.
inline constexpr int kPlannerSheets = kPlannerPages / 4;
inline constexpr int kSideA = 1;
inline constexpr int kSideB = 2;

struct SheetPages {
  int left;
  int right;
  friend bool operator==(const SheetPages&, const SheetPages&) = default;
};

// The pages on a side (kSideA or kSideB) of sheet 1 to 20: the outermost
// sheet carries the first and the last page, so that the folded stack
// reads in order.
constexpr SheetPages PagesOnSheet(int side, int sheet) {
  if (side == kSideA) return {kPlannerPages + 2 - 2 * sheet, 2 * sheet - 1};
  return {2 * sheet, kPlannerPages + 1 - 2 * sheet};
}

}  // namespace orbidex
