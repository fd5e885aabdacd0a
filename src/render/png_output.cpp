#include "render/png_output.h"

#include <png.h>

#include <vector>

namespace orbidex::render {

bool WritePng(const PageImage& side, const std::string& path, std::string& error) {
  const std::size_t width = static_cast<std::size_t>(side.width);
  std::vector<png_byte> grey(width * static_cast<std::size_t>(side.height), 255);
  if (!side.Blank()) {
    const std::size_t rowBytes = static_cast<std::size_t>(side.RowBytes());
    for (std::size_t y = 0; y < static_cast<std::size_t>(side.height); ++y)
      for (std::size_t b = 0; b < rowBytes; ++b) {
        const png_byte dots = side.bits[y * rowBytes + b];
        if (!dots) continue;
        for (std::size_t bit = 0; bit < 8 && b * 8 + bit < width; ++bit)
          if ((dots >> (7 - bit)) & 1) grey[y * width + b * 8 + bit] = 0;
      }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side.width);
  image.height = static_cast<png_uint_32>(side.height);
  image.format = PNG_FORMAT_GRAY;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, grey.data(), side.width, nullptr) != 0;
  if (!written) error = image.message;
  png_image_free(&image);
  return written;
}

}  // namespace orbidex::render
