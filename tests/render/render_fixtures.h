// What the renderer's tests share: the package's files, a softfont written
// by hand dot by dot, the sides a stream prints, where their ink lies, the
// program run in a directory and the PNG pictures it writes.
#pragma once

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host_tools/tool_process.h"
#include "render/pcl_printer.h"
#include "render/streams/print_job_streams.h"
#include "support/files.h"

namespace orbidex::render::test {

using orbidex::test::PackageFile;

inline void Word(std::string& out, int value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

// A glyph as a person draws it: rows of '#' and '.', upright, with the
// offsets of its top-left dot from the reference point on the baseline.
struct DrawnGlyph {
  int left, top;
  std::vector<std::string> rows;
  int Width() const { return static_cast<int>(rows.front().size()); }
  int Height() const { return static_cast<int>(rows.size()); }
  bool At(int r, int c) const {
    return rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
  }
  int Dots() const {
    int n = 0;
    for (const std::string& row : rows)
      n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    return n;
  }
};

// "A" for the hand-made font: no two of its turns and mirrors look alike.
inline const DrawnGlyph kTestGlyph{
    2, 6, {"#....", "##...", "#.#..", "#..#.", "#...#", "#....", "#####"}};

// ESC ")s64W" and a format-0 header: type 1, fixed pitch of 24 dots.
inline std::string TestFontHeader(int orientation) {
  std::string d;
  Word(d, 64);
  d += '\0';  // format 0
  d += '\1';  // type 1
  Word(d, 0);
  Word(d, 20);  // baseline
  Word(d, 24);  // cell
  Word(d, 30);
  d += static_cast<char>(orientation);
  d += '\0';     // fixed spacing
  Word(d, 277);  // 8U
  Word(d, 96);   // pitch: 24 dots in quarter dots
  Word(d, 120);
  d.resize(36, '\0');
  Word(d, 32);
  Word(d, 255);
  d.resize(48, '\0');
  d += "HANDMADE TEST   ";
  return "\033)s64W" + d;
}

// ESC "*c#E" ESC "(s#W" with a format-4 descriptor of the glyph; a
// landscape font holds it a quarter turn counter-clockwise.
inline std::string TestCharacter(int code, int orientation, const DrawnGlyph& g) {
  const bool turned = orientation == 1;
  const int width = turned ? g.Height() : g.Width();
  const int height = turned ? g.Width() : g.Height();
  std::string d;
  d += '\4';
  d += '\0';
  d += '\16';
  d += '\1';
  d += static_cast<char>(orientation);
  d += '\0';
  Word(d, turned ? -g.top : g.left);
  Word(d, turned ? g.left + g.Width() - 1 : g.top);
  Word(d, width);
  Word(d, height);
  Word(d, 96);
  const int rowBytes = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    std::string row(static_cast<std::size_t>(rowBytes), '\0');
    for (int c = 0; c < width; ++c) {
      // Turned: the stored row counted from the bottom is the upright column.
      const bool ink = turned ? g.At(c, g.Width() - 1 - r) : g.At(r, c);
      if (ink) row[static_cast<std::size_t>(c / 8)] |= static_cast<char>(0x80 >> (c % 8));
    }
    d += row;
  }
  return "\033*c" + std::to_string(code) + "E\033(s" + std::to_string(d.size()) + "W" + d;
}

// Font ID 1 with "A", made permanent and selected.
inline std::string TestFontDownload(int orientation) {
  return SoftfontDownload(TestFontHeader(orientation) +
                          TestCharacter('A', orientation, kTestGlyph)) +
         "\033(1X";
}

struct PrintedStream {
  std::vector<PageImage> sides;
  RenderProblems problems;
};

inline PrintedStream Print(std::string_view stream) {
  PclPrinter printer;
  StartPrinter(printer, stream);
  PrintedStream printed;
  PageImage side;
  while (printed.sides.size() <= static_cast<std::size_t>(kPlannerSheets * 4) &&
         NextSide(printer, side))
    printed.sides.push_back(std::move(side));
  printed.problems = printer.problems;
  return printed;
}

struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when no ink
  bool Empty() const { return right < left; }
};

// The ink within columns [fromX, toX) of a side.
inline InkBox InkOf(const PageImage& side, int fromX = 0, int toX = 1 << 30) {
  InkBox box{side.width, side.height, -1, -1};
  if (side.Blank()) return box;
  const int rowBytes = side.RowBytes();
  for (int y = 0; y < side.height; ++y)
    for (int b = 0; b < rowBytes; ++b) {
      if (!side.bits[static_cast<std::size_t>(y * rowBytes + b)]) continue;
      for (int x = b * 8; x < b * 8 + 8; ++x)
        if (x >= fromX && x < toX && side.Black(x, y)) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
    }
  return box;
}

inline int DotsOf(const PageImage& side) {
  int n = 0;
  for (std::uint8_t b : side.bits) n += __builtin_popcount(b);
  return n;
}

inline const std::string kProgram = std::string(ORBIDEX_PACKAGE_DIR) + "/tivorepa";

struct ProgramRun {
  int status;
  std::string output;  // standard output and error
};

// program: the built tivorepa, or a copy of it or a link to it elsewhere.
inline ProgramRun Tivorepa(const std::vector<std::string>& arguments, const std::string& dir,
                           const std::string& program = kProgram) {
  ToolRun run;
  run.program = program;
  run.arguments = arguments;
  run.directory = dir;
  ProgramRun result{0, {}};
  result.status =
      RunTool(run, [&result](std::string_view line) { (result.output += line) += '\n'; }).status;
  return result;
}

// What a run of the program leaves in its directory: the input, and the PDF
// when it writes one (pdf not empty), nothing else.
inline void ExpectFilesLeft(const std::filesystem::path& dir, const std::string& input,
                            const std::string& pdf) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  std::vector<std::string> expected{input};
  if (!pdf.empty()) expected.push_back(pdf);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
}

// A PNG the program wrote, as grey levels a row after the other; empty when
// it cannot be read.
inline std::vector<std::uint8_t> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> grey;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_GRAY;
    grey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) grey.clear();
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return grey;
}

}  // namespace orbidex::render::test
