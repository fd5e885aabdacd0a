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

// Writes to the open file; the title and the creation date go into the
// document information. Without a date the file holds no clock time, so the
// same pages give the same bytes.
bool OpenPdf(PdfOutput& pdf, std::FILE* out, const std::string& title,
             const std::string& creationDate, std::string& error);

// SOURCE_DATE_EPOCH's seconds as a creation date ("1970-01-01T00:00:00Z");
// empty when unset or not a whole number of seconds.
std::string CreationDateOf(const char* sourceDateEpoch);
void AddPdfPage(PdfOutput& pdf, const PageImage& side);
// Finishes the document; false when anything could not be written.
bool ClosePdf(PdfOutput& pdf, std::string& error);

}  // namespace orbidex::render
