/*
 * Writes one page bitmap as a greyscale PNG through libpng. WritePng first converts the dots to
 * rows of the chosen depth, then WriteRows encodes them into the open file. Libpng reports errors
 * by jumping back into WriteRows, so the buffers, the file and the message belong to WritePng,
 * which cleans up after either outcome.
 */
#include "render/png_output.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orbidex::render {

namespace {

// PNG's one-bit grey is 1 for white, the page's bits are 1 for ink.
std::vector<png_byte> WhiteOnes(const PageImage& side) {
  const std::size_t rowBytes = static_cast<std::size_t>(side.RowBytes());
  std::vector<png_byte> rows(rowBytes * static_cast<std::size_t>(side.height), 0xFF);
  // The rows start out white, so a blank side needs no conversion. Otherwise each byte is
  // inverted: 0xA0, two dots of ink, becomes 0x5F.
  if (!side.Blank())
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<png_byte>(~side.bits[i]);
  return rows;
}

std::vector<png_byte> GreyLevels(const PageImage& side) {
  const std::size_t width = static_cast<std::size_t>(side.width);
  std::vector<png_byte> grey(width * static_cast<std::size_t>(side.height), 255);
  if (side.Blank()) return grey;
  const std::size_t rowBytes = static_cast<std::size_t>(side.RowBytes());
  for (std::size_t y = 0; y < static_cast<std::size_t>(side.height); ++y)
    for (std::size_t b = 0; b < rowBytes; ++b) {
      const png_byte dots = side.bits[y * rowBytes + b];
      if (!dots) continue;
      // The high bit is the leftmost dot: 0x80 in byte 2 blackens pixel 16. The width test keeps
      // padding bits at a row's end from marking the next row or running past the buffer.
      for (std::size_t bit = 0; bit < 8 && b * 8 + bit < width; ++bit)
        if ((dots >> (7 - bit)) & 1) grey[y * width + b * 8 + bit] = 0;
    }
  return grey;
}

struct PngFailure {
  std::string message;
};

// Libpng requires that its error handler never return. The message is copied before the jump, into
// an object that outlives WriteRows.
void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// No local here may need a destructor: libpng leaves by longjmp.
bool WriteRows(std::FILE* file, const PageImage& side, int bitDepth, png_byte* rows,
               std::size_t rowBytes, PngFailure& failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError,
                                            OnPngWarning);
  if (!png) {
    failure.message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Any libpng error below lands here again with setjmp returning nonzero. Both pointers are set
  // before setjmp and not changed after it, so they are still valid for the cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (failure.message.empty()) failure.message = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side.width),
               static_cast<png_uint_32>(side.height), bitDepth, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Filters do not pay on one-bit dots and cost the most time.
  if (bitDepth == 1) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < side.height; ++y)
    png_write_row(png, rows + static_cast<std::size_t>(y) * rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const PageImage& side, const std::string& path, PngDepth depth,
              std::string& error) {
  const bool oneBit = depth == PngDepth::kOneBit;
  // Converted before the file is opened, so running out of memory here leaves no file behind.
  std::vector<png_byte> rows = oneBit ? WhiteOnes(side) : GreyLevels(side);
  const std::size_t rowBytes =
      oneBit ? static_cast<std::size_t>(side.RowBytes()) : static_cast<std::size_t>(side.width);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  PngFailure failure;
  bool written = WriteRows(file, side, oneBit ? 1 : 8, rows.data(), rowBytes, failure);
  // The file is closed whether or not encoding worked. Buffered bytes may fail to reach the disk
  // only now, which counts as a failure, but an earlier libpng message is kept.
  if (std::fclose(file) != 0 && written) {
    failure.message = std::strerror(errno);
    written = false;
  }
  if (!written) {
    error = failure.message;
    // A partly written picture is removed, so a failed call leaves none at the path.
    std::remove(path.c_str());
  }
  return written;
}

}  // namespace orbidex::render
