#include "render/png_output.h"

#include <png.h>

#include <vector>

namespace orbidex::render {

bool WritePng(const PageImage& side, const std::string& path, std::string& error) {
  std::vector<png_byte> grey(static_cast<std::size_t>(side.width) * static_cast<std::size_t>(side.height), 255);
  if (!side.Blank())
    for (int y = 0; y < side.height; ++y)
      for (int x = 0; x < side.width; ++x)
        if (side.Black(x, y)) grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(side.width) + static_cast<std::size_t>(x)] = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side.width);
  image.height = static_cast<png_uint_32>(side.height);
  image.format = PNG_FORMAT_GRAY;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, grey.data(), side.width, nullptr) != 0;
  if (!written) error = image.message;
  png_image_free(&image);
  return written;
}

}  // namespace orbidex::render
