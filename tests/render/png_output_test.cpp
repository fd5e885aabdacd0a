// Both picture depths hold the same dots, the one-bit form in one bit.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "headless.h"
#include "render/png_output.h"
#include "render_fixtures.h"

namespace orbidex::render::test {
namespace {

using orbidex::test::TempDir;

// The IHDR chunk's bit depth: signature 8, length 4, type 4, width and height 8.
int BitDepthOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(24);
  return in.get();
}

TEST(Png, EveryDepthShowsTheSameDots) {
  // 13 dots wide: the last byte of a row is partly past the page.
  PageImage page = BlankPage(13, 4, false);
  FillBlack(page, 0, 0, 1, 1);
  FillBlack(page, 12, 1, 1, 1);
  FillBlack(page, 3, 2, 7, 2);
  const PageImage blank = BlankPage(13, 4, false);
  TempDir dir;
  for (const auto& [depth, bits] : {std::pair{PngDepth::kOneBit, 1}, std::pair{PngDepth::kGrey, 8}})
    for (const PageImage* side : std::array<const PageImage*, 2>{&page, &blank}) {
      const std::string path = (dir.path() / "SIDE.png").string();
      std::string error;
      ASSERT_TRUE(WritePng(*side, path, depth, error)) << error;
      EXPECT_EQ(BitDepthOf(path), bits);
      int width = 0, height = 0;
      const auto grey = ReadPng(path, width, height);
      ASSERT_EQ(width, 13);
      ASSERT_EQ(height, 4);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          EXPECT_EQ(grey[static_cast<std::size_t>(y * width + x)], side->Black(x, y) ? 0 : 255)
              << bits << " bits at " << x << "," << y;
    }
}

TEST(Png, AFileThatCannotBeMadeSaysWhy) {
  std::string error;
  EXPECT_FALSE(WritePng(BlankPage(8, 8, false), "/nonexistent/SIDE.png", PngDepth::kOneBit, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orbidex::render::test
