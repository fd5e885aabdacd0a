// A PCL printer for the streams the package sends: printer reset, softfont
// management and downloads, primary font by ID, orientation, lines per inch,
// top margin, line spacing (VMI), cursor by columns and rows and by dots,
// left margin by columns, rectangle fill, CR, LF, form feed and text in the
// downloaded font, on letter paper at 300 dots per inch. Anything else is
// reported by name and skipped.
#pragma once

#include <optional>
#include <string_view>

#include "render/page_image.h"
#include "render/pcl_tokens.h"
#include "render/render_problems.h"
#include "render/softfonts.h"

namespace orbidex::render {

struct PrinterSettings {
  bool landscape = false;
  double vmi = 50;           // dots a line
  double hmi = 30;           // dots a column
  double topMargin = 150;    // dots from the top of the logical page
  double textLength = 3000;  // dots of the text area below the top margin
  double leftMargin = 0;     // dots from the logical page's left edge
  double rightMargin = 2400;
  double x = 0;      // the cursor, on the logical page
  double y = 187.5;  // the baseline, from the logical page's top
  int fontId = 0;    // for downloads and font control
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

}  // namespace orbidex::render
