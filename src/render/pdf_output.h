// The PDF of the printed sides: one page a side, each its 300 dots per inch
// kept as a one-bit image mask, compressed.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

#include "render/page_image.h"

namespace orbidex::render {

struct PdfOutput {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  PdfOutput() = default;
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;
  ~PdfOutput();
};

// Writes to the open file; the title goes into the document information.
bool OpenPdf(PdfOutput& pdf, std::FILE* out, const std::string& title, std::string& error);
void AddPdfPage(PdfOutput& pdf, const PageImage& side);
// Finishes the document; false when anything could not be written.
bool ClosePdf(PdfOutput& pdf, std::string& error);

}  // namespace orbidex::render
