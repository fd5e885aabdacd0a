// A PCL printer for the streams the package sends: printer reset, softfont
// management and downloads, primary font by ID, orientation, lines per inch,
// top margin, line spacing (VMI), cursor by columns and rows and by dots,
// left margin by columns, rectangle fill, CR, LF, form feed and text in the
// downloaded font, on letter paper at 300 dots per inch. Anything else is
// reported by name and skipped. As a PCL printer does, it keeps vertical
// positions in whole units of 1/7200 inch, so that a line spacing that is no
// whole number of dots steps the same way down the page as on the printer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "render/page_image.h"
#include "render/pcl_tokens.h"
#include "render/render_problems.h"
#include "render/softfonts.h"

namespace orbidex::render {

// Vertical positions and distances in 1/7200 inch.
using PclUnits = std::int64_t;
inline constexpr PclUnits kUnitsPerDot = 24;

struct PrinterSettings {
  bool landscape = false;
  PclUnits vmi = 1200;          // a line
  double hmi = 30;              // dots a column
  PclUnits topMargin = 3600;    // from the top of the logical page
  PclUnits textLength = 72000;  // of the text area below the top margin
  double leftMargin = 0;        // dots from the logical page's left edge
  double rightMargin = 2400;
  double x = 0;       // the cursor in dots, on the logical page
  PclUnits y = 4500;  // the baseline, from the logical page's top
  int fontId = 0;     // for downloads and font control
  int characterCode = 0;
  std::optional<int> primaryFont;
  double rectangleWidth = 0;
  double rectangleHeight = 0;
};

struct PclPrinter {
  PclReader reader;
  PrinterSettings settings;
  SoftfontStore fonts;
  PageImage page;
  bool pageMarked = false;
  RenderProblems problems;
};

// The printer reads the stream where it lies: it must outlive the printer.
void StartPrinter(PclPrinter& printer, std::string_view stream);

// Runs the stream up to the next printed side and hands it over; false when
// the stream has ended without another side.
bool NextSide(PclPrinter& printer, PageImage& side);

// The logical page of the orientation: where it starts on the paper and its
// size, in dots.
struct LogicalPage {
  int paperWidth, paperHeight, offsetX, width, height;
};
LogicalPage LogicalPageOf(bool landscape);

// The line spacing ESC "&l#C" sets, in forty-eighths of an inch, as the
// printer keeps it: rounded to the nearest 1/7200 inch.
PclUnits VmiOf48ths(double value);

// The dot row nearest to a vertical position; half way goes down the page.
int DotRowOf(PclUnits y);

}  // namespace orbidex::render
