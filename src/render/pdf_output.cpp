/*
 * Turns page bitmaps into a PDF through cairo, which hands the finished bytes to a callback
 * writing to the caller's file. OpenPdf comes first, then AddPdfPage once a side, then ClosePdf.
 * Cairo keeps the first error in its context or surface, so adding a page reports nothing and
 * ClosePdf tells whether the whole document succeeded.
 */
#include "render/pdf_output.h"

#include <cairo-pdf.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <system_error>

namespace orbidex::render {

namespace {

// A side 2550 dots wide becomes 612 points, the width of letter paper.
constexpr double kPointsPerDot = 72.0 / 300.0;

// With an item size of 1, fwrite returns the bytes written, so a short write becomes a cairo error
// that ClosePdf later reports.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

// Swaps nibbles, then pairs, then single bits: 0xD0 becomes 0x0D, then 0x07, then 0x0B, which is
// 0xD0 read backwards.
std::uint8_t Reversed(std::uint8_t b) {
  b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The side's dots in cairo's one-bit layout: rows padded to 32 bits, the
// first dot in the low bit on a little-endian machine.
cairo_surface_t* MaskOf(const PageImage& side) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, side.width, side.height);
  // A failed surface has no pixels to fill; it is returned as it is, and the caller destroys it
  // like a good one.
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // Cairo's rows can be longer than the page's, 320 bytes for 2550 dots, so source and target each
  // step by their own row length.
  const int stride = cairo_image_surface_get_stride(mask);
  const int rowBytes = side.RowBytes();
  for (int y = 0; y < side.height; ++y) {
    const std::uint8_t* from =
        side.bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
    unsigned char* to = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int b = 0; b < rowBytes; ++b)
      to[b] = std::endian::native == std::endian::little ? Reversed(from[b]) : from[b];
  }
  cairo_surface_mark_dirty(mask);
  return mask;
}

}  // namespace

PdfOutput::~PdfOutput() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

bool OpenPdf(PdfOutput& pdf, std::FILE* out, const std::string& title,
             const std::string& creationDate, std::string& error) {
  pdf.surface = cairo_pdf_surface_create_for_stream(WriteToFile, out, 612, 792);
  pdf.cr = cairo_create(pdf.surface);
  // A context made on a failed surface carries that surface's error, so one check covers both
  // calls. On failure both objects stay in pdf for the destructor to release.
  if (cairo_status(pdf.cr) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_status(pdf.cr));
    return false;
  }
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "Orbidex tivorepa");
  // cairo dates a document by the clock unless told otherwise; an empty
  // date leaves the entry out.
  cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATE_DATE, creationDate.c_str());
  return true;
}

void AddPdfPage(PdfOutput& pdf, const PageImage& side) {
  cairo_pdf_surface_set_size(pdf.surface, side.width * kPointsPerDot, side.height * kPointsPerDot);
  // A blank side draws nothing but still reaches cairo_show_page, so it keeps its place in the
  // document.
  if (!side.Blank()) {
    cairo_surface_t* mask = MaskOf(side);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    // Dots stay dots: no smoothing when a viewer scales the page.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // Without the save and restore the scale would build up from page to page: 0.24, then 0.0576.
    cairo_save(pdf.cr);
    cairo_scale(pdf.cr, kPointsPerDot, kPointsPerDot);
    cairo_set_source_rgb(pdf.cr, 0, 0, 0);
    cairo_mask(pdf.cr, pattern);
    cairo_restore(pdf.cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
  }
  cairo_show_page(pdf.cr);
}

std::string CreationDateOf(const char* sourceDateEpoch) {
  if (!sourceDateEpoch || !*sourceDateEpoch) return {};
  const std::string_view text = sourceDateEpoch;
  long long seconds = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be consumed, so "12 " or "1.5" gives no date, as do negative and
  // overflowing numbers.
  if (failed != std::errc() || end != text.data() + text.size() || seconds < 0) return {};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&time, &utc) || utc.tm_year + 1900 > 9999) return {};
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return date;
}

bool ClosePdf(PdfOutput& pdf, std::string& error) {
  // The context's status must be read before it is destroyed. Finishing the surface writes the
  // rest of the document and can fail too, so its status is checked afterwards. The file itself
  // stays open for the caller.
  cairo_status_t status = cairo_status(pdf.cr);
  cairo_destroy(pdf.cr);
  pdf.cr = nullptr;
  cairo_surface_finish(pdf.surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf.surface);
  cairo_surface_destroy(pdf.surface);
  pdf.surface = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace orbidex::render
