/*
 * Passes each finished page to the PDF and, when a prefix was given, to a numbered PNG as well.
 */
#include "render/page_writer.h"

#include <algorithm>

#include "render/png_output.h"

namespace orbidex::render {

namespace {

// PREFIX-07.png of 40 pages: two digits at least, more when count needs them.
std::string PngName(const std::string& prefix, int number, int count) {
  std::string digits = std::to_string(number);
  // Page 7 of 120 becomes 007, so the names sort in page order.
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return prefix + "-" + digits + ".png";
}

}  // namespace

bool PageWriter::Write(const PageImage& page) {
  AddPdfPage(pdf, page);
  // Counted before the name is made, so the first picture is number 1.
  ++outcome.pages;
  if (request.pngPrefix.empty()) return true;
  const std::string name = PngName(request.pngPrefix, outcome.pages, count);
  std::string error;
  if (!WritePng(page, name, request.pngDepth, error)) {
    outcome.error = "cannot write " + name + ": " + error;
    return false;
  }
  // Only pictures written in full are listed.
  outcome.pngFiles.push_back(name);
  return true;
}

}  // namespace orbidex::render
