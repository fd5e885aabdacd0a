// Hands the rendered pages to the PDF one after the other and, on request,
// writes each as PREFIX-01.png, PREFIX-02.png, ..., counting them in the
// outcome. The printed sides and the reading order's pages go out alike.
#pragma once

#include <string>

#include "render/pdf_output.h"
#include "render/render_stream.h"

namespace orbidex::render {

struct PageWriter {
  const RenderRequest& request;
  PdfOutput& pdf;
  RenderOutcome& outcome;
  int count;  // the pages there will be, for the width of the PNG numbers

  // False with outcome.error set when a PNG cannot be written.
  bool Write(const PageImage& page);
};

}  // namespace orbidex::render
